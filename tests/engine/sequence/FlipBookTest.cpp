/*
 * Checks when a book of pages turns, by feeding it frame times and frame numbers directly, without
 * a scene. Start sets the page range and the time per page, and Step returns true when it turns a
 * page.
 */
#include "engine/sequence/FlipBook.h"

#include <gtest/gtest.h>

#include <vector>

namespace FlipBookTest {
namespace {

using Brindlewood::Engine::FlipBook;

// A book started in frame 100, then stepped once per frame from that same frame on with the
// given deltas. `turns` lists the steps (0 = the start frame) whose page turned.
struct Case {
    const char* what;
    int first;
    // Exclusive: the book is over once its index reaches this.
    int end;
    float frameSeconds;
    std::vector<float> deltas;
    std::vector<int> turns;
    int lastIndex;
    bool stillPlaying;
};

TEST(FlipBook, TurnsItsPagesOnTheFramesTheirTimeRunsOut) {
    // In the first case the 0.1 of frame 100 is ignored, 0.05 + 0.05 turns to page 1 at step 2,
    // and 0.1 turns to page 2 at step 3. In the long frame case the surplus of 0.25 is dropped, as
    // otherwise the following 0.01 would turn another page.
    const Case cases[] = {
        {"the start frame is not counted", 0, 3, 0.1f, {0.1f, 0.05f, 0.05f, 0.1f}, {2, 3}, 2, true},
        {"thirds of a page's time add up to it",
         0,
         3,
         0.1f,
         {0.0f, 0.1f / 3, 0.1f / 3, 0.1f / 3},
         {3},
         1,
         true},
        {"a long frame turns one page only", 0, 4, 0.1f, {0.0f, 0.35f, 0.01f}, {1}, 1, true},
        {"turning past the last page ends the book", 1, 2, 0.1f, {0.0f, 0.1f, 0.1f}, {1}, 2, false},
        {"a book started at its end never plays", 2, 2, 0.1f, {0.0f, 0.5f}, {}, 2, false},
    };
    for (const Case& c : cases) {
        FlipBook book;
        book.Start(c.first, c.end, c.frameSeconds, 100);
        EXPECT_EQ(book.index(), c.first) << c.what;
        std::vector<int> turns;
        for (size_t step = 0; step < c.deltas.size(); ++step) {
            if (book.Step(c.deltas[step], 100 + static_cast<int64_t>(step))) {
                turns.push_back(static_cast<int>(step));
            }
        }
        EXPECT_EQ(turns, c.turns) << c.what;
        EXPECT_EQ(book.index(), c.lastIndex) << c.what;
        EXPECT_EQ(book.playing(), c.stillPlaying) << c.what;
    }
}

TEST(FlipBook, AStoppedBookTurnsNoMorePagesUntilStartedAgain) {
    FlipBook book;
    book.Start(0, 5, 0.1f, 1);
    EXPECT_TRUE(book.Step(0.1f, 2));
    book.Stop();
    EXPECT_FALSE(book.playing());
    EXPECT_FALSE(book.Step(1.0f, 3));
    EXPECT_EQ(book.index(), 1);

    // A restart takes a new range and page time and counts from zero: 0.1 + 0.1 reaches 0.2 in
    // frame 6.
    book.Start(3, 5, 0.2f, 4);
    EXPECT_TRUE(book.playing());
    EXPECT_FALSE(book.Step(0.1f, 5));
    EXPECT_TRUE(book.Step(0.1f, 6));
    EXPECT_EQ(book.index(), 4);
}

}  // namespace
}  // namespace FlipBookTest

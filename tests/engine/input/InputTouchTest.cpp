/*
 * Feeds touch events into an Input and checks the list of touches each frame shows, with phase and
 * position. The table test plays rows of events frame by frame and compares a text form of the
 * list, so a whole sequence can be read in one row. The other tests cover the touch limit, index
 * checks, and the difference between ReleaseAll, which plays out endings over frames, and Reset,
 * which clears at once.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"

using namespace Brindlewood::Engine;

namespace {

// The coordinates default to zero so that a Cancel row can give just its kind and finger.
struct TouchEvent {
    enum Kind { Down, Move, Up, Cancel } kind;
    int64_t finger;
    float x = 0;
    float y = 0;
};

void Apply(Input& input, const TouchEvent& e) {
    switch (e.kind) {
        case TouchEvent::Down:
            input.TouchBegan(e.finger, {e.x, e.y});
            break;
        case TouchEvent::Move:
            input.TouchMoved(e.finger, {e.x, e.y});
            break;
        case TouchEvent::Up:
            input.TouchEnded(e.finger, {e.x, e.y});
            break;
        // A cancel carries no position, so the touch keeps its last one: a finger down at 10,20 is
        // shown as "1 Canceled 10,20".
        case TouchEvent::Cancel:
            input.TouchCanceled(e.finger);
            break;
    }
}

const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "?";
}

// The touches of the frame as "finger Phase x,y" joined by " | ".
std::string Describe(const Input& input) {
    std::string text;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& t = input.GetTouch(i);
        if (!text.empty()) {
            text += " | ";
        }
        // The cast to int drops the fraction and keeps the text short: to_string of the float 10
        // would give "10.000000".
        text += std::to_string(t.fingerId) + " " + PhaseName(t.phase) + " " +
                std::to_string(static_cast<int>(t.position.x)) + "," +
                std::to_string(static_cast<int>(t.position.y));
    }
    return text;
}

struct FrameCase {
    const char* name;
    // The events fed in each frame, after its BeginFrame.
    std::vector<std::vector<TouchEvent>> frames;
    // What each frame shows.
    std::vector<std::string> expected;
};

void PrintTo(const FrameCase& c, std::ostream* out) {
    *out << c.name;
}

using E = TouchEvent;

}  // namespace

class TouchFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(TouchFrames, ShowEachPhaseInItsFrame) {
    const FrameCase& c = GetParam();
    // Stops the test before the loop could index past the end of the shorter list.
    ASSERT_EQ(c.frames.size(), c.expected.size());
    Input input;
    for (size_t frame = 0; frame < c.frames.size(); ++frame) {
        input.BeginFrame();
        for (const TouchEvent& e : c.frames[frame]) {
            Apply(input, e);
        }
        EXPECT_EQ(Describe(input), c.expected[frame]) << "frame " << frame;
    }
}

// A touch shows one phase per frame, and later events wait behind Began. In
// BeganKeepsWhereTheFingerLanded, a down at 10,20 and moves to 30,40 and 35,45 arrive together:
// frame 0 shows Began 10,20, frame 1 a single Moved 35,45, frame 2 Stationary. An up waiting with
// a move wins, so DownMoveUpBetweenFrames goes straight from Began to Ended 31,41. An ended touch
// stays listed for the frame that shows its end, which is why a reused finger id can appear twice
// in one frame.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchFrames,
    ::testing::Values(
        FrameCase{
            "HeldMovedLifted",
            {{{E::Down, 1, 10, 20}}, {}, {{E::Move, 1, 15, 25}}, {}, {{E::Up, 1, 16, 26}}, {}},
            {"1 Began 10,20", "1 Stationary 10,20", "1 Moved 15,25", "1 Stationary 15,25",
             "1 Ended 16,26", ""}},
        FrameCase{"QuickTapBetweenFrames",
                  {{{E::Down, 1, 10, 20}, {E::Up, 1, 11, 21}}, {}, {}},
                  {"1 Began 10,20", "1 Ended 11,21", ""}},
        FrameCase{"BeganKeepsWhereTheFingerLanded",
                  {{{E::Down, 1, 10, 20}, {E::Move, 1, 30, 40}, {E::Move, 1, 35, 45}}, {}, {}},
                  {"1 Began 10,20", "1 Moved 35,45", "1 Stationary 35,45"}},
        FrameCase{"DownMoveUpBetweenFrames",
                  {{{E::Down, 1, 10, 20}, {E::Move, 1, 30, 40}, {E::Up, 1, 31, 41}}, {}},
                  {"1 Began 10,20", "1 Ended 31,41"}},
        FrameCase{"Canceled",
                  {{{E::Down, 1, 10, 20}}, {{E::Cancel, 1}}, {}},
                  {"1 Began 10,20", "1 Canceled 10,20", ""}},
        FrameCase{"CanceledRightAfterItBegan",
                  {{{E::Down, 1, 10, 20}, {E::Cancel, 1}}, {}, {}},
                  {"1 Began 10,20", "1 Canceled 10,20", ""}},
        FrameCase{
            "TwoQuickTapsOfOneFingerBetweenFrames",
            {{{E::Down, 7, 1, 1}, {E::Up, 7, 1, 1}, {E::Down, 7, 2, 2}, {E::Up, 7, 2, 2}}, {}, {}},
            {"7 Began 1,1 | 7 Began 2,2", "7 Ended 1,1 | 7 Ended 2,2", ""}},
        FrameCase{"FingerIdReusedInTheFrameItLifted",
                  {{{E::Down, 3, 1, 1}}, {{E::Up, 3, 1, 1}, {E::Down, 3, 5, 5}}, {}},
                  {"3 Began 1,1", "3 Ended 1,1 | 3 Began 5,5", "3 Stationary 5,5"}},
        FrameCase{"LostLiftEndsTheOldTouch",
                  {{{E::Down, 3, 1, 1}}, {{E::Down, 3, 5, 5}}, {}},
                  {"3 Began 1,1", "3 Ended 1,1 | 3 Began 5,5", "3 Stationary 5,5"}},
        FrameCase{"EventsOfUnknownFingersAreIgnored",
                  {{{E::Move, 9, 1, 1}, {E::Up, 9, 1, 1}, {E::Cancel, 9}}, {{E::Down, 1, 2, 2}}},
                  {"", "1 Began 2,2"}},
        FrameCase{"FingersKeepTheOrderTheyBeganIn",
                  {{{E::Down, 1, 1, 1}, {E::Down, 2, 2, 2}},
                   {{E::Down, 3, 3, 3}, {E::Up, 1, 1, 1}},
                   {{E::Move, 3, 4, 4}},
                   {{E::Up, 2, 2, 2}, {E::Up, 3, 4, 4}},
                   {}},
                  {"1 Began 1,1 | 2 Began 2,2", "1 Ended 1,1 | 2 Stationary 2,2 | 3 Began 3,3",
                   "2 Stationary 2,2 | 3 Moved 4,4", "2 Ended 2,2 | 3 Ended 4,4", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Input, TouchesBeyondTheLimitAreIgnoredUntilAFingerLifts) {
    Input input;
    input.BeginFrame();
    // The bound is inclusive on purpose: ids 0 to kMaxTouches are one finger more than fits, and
    // the last one is turned away.
    for (int finger = 0; finger <= Input::kMaxTouches; ++finger) {
        input.TouchBegan(finger, {1, 1});
    }
    EXPECT_EQ(input.touchCount(), Input::kMaxTouches);
    input.TouchEnded(Input::kMaxTouches, {1, 1});  // the ignored finger lifts: nothing happens
    // Finger 0 began in this same frame, so its end shows only in the next one. After the
    // BeginFrame that follows, its place is free and finger 100 joins at the end of the list.
    input.TouchEnded(0, {1, 1});
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame();
    input.TouchBegan(100, {2, 2});
    EXPECT_EQ(input.touchCount(), Input::kMaxTouches);
    EXPECT_EQ(input.GetTouch(Input::kMaxTouches - 1).fingerId, 100);
}

TEST(Input, GetTouchOutsideTheFrameListThrows) {
    Input input;
    input.BeginFrame();
    input.TouchBegan(1, {1, 1});
    EXPECT_NO_THROW(input.GetTouch(0));
    // With one touch in the list only index 0 is valid; both the index just past it and a negative
    // one throw.
    EXPECT_THROW(input.GetTouch(1), std::out_of_range);
    EXPECT_THROW(input.GetTouch(-1), std::out_of_range);
}

TEST(Input, ReleaseAllCancelsTouchesAndReleasesButtonsAndKeys) {
    Input input;
    input.BeginFrame();
    input.TouchBegan(1, {1, 1});
    input.TouchBegan(2, {2, 2});
    input.MouseButtonPressed(0, {5, 5});
    input.KeyPressed(Key::D);
    input.BeginFrame();
    input.TouchBegan(3, {3, 3});
    // Touches 1 and 2 began in the frame before and are canceled at once. Touch 3 began in this
    // frame, so it still shows Began here and its cancel appears in the next frame. The button and
    // the key also went down a frame earlier, so their releases are visible immediately.
    input.ReleaseAll();
    EXPECT_EQ(Describe(input), "1 Canceled 1,1 | 2 Canceled 2,2 | 3 Began 3,3");
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_TRUE(input.GetKeyUp(Key::D));
    input.BeginFrame();
    EXPECT_EQ(Describe(input), "3 Canceled 3,3");
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetKey(Key::D));
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, ResetForgetsEverythingButTheDeviceSettings) {
    Input input;
    input.SetTouchSupported(true);
    // Both settings are moved away from their defaults first; otherwise a Reset that restored the
    // defaults would pass unnoticed. The last two checks pin those defaults on a new Input.
    input.SetMultiTouchEnabled(false);
    input.BeginFrame();
    input.TouchBegan(1, {1, 1});
    input.KeyPressed(Key::Space);
    input.Reset();
    // No BeginFrame is needed after Reset: the touch and the key are gone at once, with no
    // Canceled or up shown for them.
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_FALSE(input.GetKey(Key::Space));
    EXPECT_TRUE(input.touchSupported());
    EXPECT_FALSE(input.multiTouchEnabled());
    EXPECT_FALSE(Input().touchSupported());
    EXPECT_TRUE(Input().multiTouchEnabled());
}

/*
 * Checks how level and manifest text is read and how far through a level a beat position lies.
 * Level text is a header line followed by one target per line, and a bad line raises an error that
 * carries its line number and the field at fault. Positions are counted in sixteenths, 16 to a
 * bar, and must fit 32 bits, so several tests work right at those limits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "../support/Fixture.h"
#include "game/shared/LevelUtils.h"

using namespace TestSupport;

TEST(LevelUtils, TargetLinesReadAsWritten) {
    struct Case {
        const char* line;
        Target expected;
    };
    // A line without a sixth field gets the note "tom_low", while a trailing comma gives an empty
    // note. Spaces around fields and a final carriage return are dropped, signs are accepted, and
    // fields after the note are ignored. Cells outside the grid and odd beat numbers pass, as this
    // step only reads whole numbers.
    const Case cases[] = {
        {"3,2,1,0,1", Target({3, 2, 1}, 0, 1)},
        {"3,2,1, 0 ,1", Target({3, 2, 1}, 0, 1, "tom_low")},
        {"3,2,1,0,1, tom_low ", Target({3, 2, 1}, 0, 1, "tom_low")},
        {"3,2,1,0,1,", Target({3, 2, 1}, 0, 1, "")},
        {"3,2,1,0,1,E4,ignored,too", Target({3, 2, 1}, 0, 1, "E4")},
        {"+3,-2,1,0,1\r", Target({3, -2, 1}, 0, 1)},
        {"1,5,1,7,-1", Target({1, 5, 1}, 7, -1)},
    };
    for (const auto& c : cases) {
        Target t = LevelUtils::ReadTargetLine(c.line);
        EXPECT_EQ(t, c.expected) << c.line;
        EXPECT_EQ(t.NoteName(), c.expected.NoteName()) << c.line;
    }
}

TEST(LevelUtils, BadLinesNameTheLineAndTheField) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // Line numbers start at 1 for the header. A newline at the end opens one more, empty line,
    // which is read as a target with one field and rejected. The range cases follow from 16
    // sixteenths a bar: 600000000 * 16 + 1 = 9600000001. Bar 134217728 itself starts in range at
    // 2147483633, but its count 5 lies 16 further on, at 2147483649, past the limit.
    const Case cases[] = {
        {"2,3", 1, "the header needs 3 fields (nBars, nX, nY), found 2"},
        {"x,3,3\n1,1,1,0,0", 1, "field 1 (nBars) \"x\" is not a whole number"},
        {"2,3,3\n1,1,1,0", 2,
         "a target needs 5 fields (bar, count, sixteenth, x, y) and an optional note, found 4"},
        {"2,3,3\n1,1,1,0,0\n", 3,
         "a target needs 5 fields (bar, count, sixteenth, x, y) and an optional note, found 1"},
        {"2,3,3\n1,1,1,0,0\n\n1,1,1,0,0", 3, "found 1"},
        {"2,3,3\n1,1,1.5,0,0", 2, "field 3 (sixteenth) \"1.5\" is not a whole number"},
        {"2,3,3\n1,1,1,0,9999999999", 2, "field 5 (y) \"9999999999\" is out of the 32-bit range"},
        {"2,3,3\n1,,1,0,0", 2, "field 2 (count) \"\" is not a whole number"},
        {"2,3,3\r1,1,1,0,0", 1, "field 3 (nY) \"3\\r1\" is not a whole number"},
        // Positions and lengths beyond the game's 32-bit count of sixteenths.
        {"600000000,3,3\n1,1,1,0,0", 1,
         "field 1 (nBars) 600000000 puts the level's end at sixteenth 9600000001, outside the "
         "game's range of sixteenths (-2147483648 to 2147483647)"},
        {"-2147483648,3,3\n1,1,1,0,0", 1, "field 1 (nBars) -2147483648"},
        {"134217728,3,3\n1,1,1,0,0", 1, "field 1 (nBars) 134217728"},
        {"2,3,3\n134217729,1,1,0,0", 2, "field 1 (bar) 134217729 puts the bar's start"},
        {"2,3,3\n-134217728,1,1,0,0", 2, "field 1 (bar) -134217728"},
        {"2,3,3\n1,-2147483648,1,0,0", 2, "field 2 (count) -2147483648 puts the count"},
        {"2,3,3\n1,2147483647,1,0,0", 2, "field 2 (count) 2147483647"},
        {"2,3,3\n134217728,5,1,0,0", 2, "field 2 (count) 5"},
        {"2,3,3\n1,2,2147483647,0,0", 2, "field 3 (sixteenth) 2147483647 puts the target"},
        {"2,3,3\n1,1,1,0,0\n-134217727,1,-2147483648,0,0", 3, "field 3 (sixteenth)"},
    };
    for (const auto& c : cases) {
        try {
            LevelUtils::CreateLevel("broken", c.text);
            // Reached only if no error was thrown. The expected message is searched for as a part
            // of the whole, so a case can give just the words that matter to it.
            ADD_FAILURE() << c.text;
        } catch (const LevelParseError& e) {
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << " -> " << e.what();
        }
    }
}

TEST(LevelUtils, ALevelKeepsItsHeaderAndTargetsInFileOrder) {
    // The header accepts spaces, a fourth field and a Windows line end. The targets stay in the
    // order written, and a header alone makes a level without targets.
    Level level = LevelUtils::CreateLevel("two", "8, 4, 4, extra\r\n1,1,1,0,0\n1,3,1,2,1,tom_low");
    EXPECT_EQ(level.Name(), "two");
    EXPECT_EQ(level.NBars(), 8);
    EXPECT_EQ(level.NX(), 4);
    EXPECT_EQ(level.NY(), 4);
    ASSERT_EQ(level.Targets().size(), 2u);
    EXPECT_EQ(level.Targets()[1], Target({1, 3, 1}, 2, 1, "tom_low"));
    EXPECT_TRUE(LevelUtils::CreateLevel("empty", "4,3,3").Targets().empty());
}

TEST(LevelUtils, ManifestDropsEveryLineWithAHashAndKeepsTheRestAsWritten) {
    auto entries = LevelUtils::ReadManifest("a\r\n#b\nc\nlevel#2\n d \na");
    std::vector<std::string> names;
    std::vector<int> lines;
    for (const auto& e : entries) {
        names.push_back(e.name);
        lines.push_back(e.line);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c", " d ", "a"}));
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 5, 6}));
    EXPECT_EQ(LevelUtils::SplitLines("a\rb\n").size(), 2u) << "a lone CR is not a line end";
}

TEST(LevelUtils, ProgressCountsCountsNotSixteenthsAndIsNotClamped) {
    GameFixture f;
    f.game.SetCurrentLevel(2);
    EXPECT_FLOAT_EQ(LevelUtils::GetCurrentProgress(f.game, {1, 1, 1}), 0.0f) << "no level";
    f.game.currentLevelEntity()->AddLevel(Level("l", 8, 3, 3, {}));
    // Progress is ((bar - 1) * 4 + count) / (bars * 4). With 8 bars, {1, 1, 1} gives 1/32 and {8,
    // 4, 1} gives 32/32; the sixteenth plays no part. Bar 0 gives (-4 + 1) / 32, below zero.
    EXPECT_FLOAT_EQ(LevelUtils::GetCurrentProgress(f.game, {1, 1, 1}), 1.0f / 32.0f);
    EXPECT_FLOAT_EQ(LevelUtils::GetCurrentProgress(f.game, {8, 4, 1}), 1.0f);
    EXPECT_FLOAT_EQ(LevelUtils::GetCurrentProgress(f.game, {8, 4, 4}), 1.0f);
    EXPECT_FLOAT_EQ(LevelUtils::GetCurrentProgress(f.game, {0, 1, 1}), -3.0f / 32.0f);
}

TEST(LevelUtils, TheLargestPositionsTheGameCanCountStillLoad) {
    // A position is (bar - 1) * 16 + (count - 1) * 4 + sixteenth. For the last text that is
    // -134217728 * 16 + 0 + 0 = -2147483648, the lowest 32-bit value and still accepted.
    const char* texts[] = {
        "134217727,3,3\n134217727,4,4,0,0",  // ends at sixteenth 2147483633
        "-134217728,3,3\n-134217727,1,1,0,0",
        "2,3,3\n1,1,2147483647,0,0",  // the very last sixteenth
        "2,3,3\n1,-536870911,0,0,0",  // the very first sixteenth
        "2,3,3\n-134217727,1,0,0,0",
    };
    for (const char* text : texts) {
        EXPECT_NO_THROW(LevelUtils::CreateLevel("edge", text)) << text;
    }
}

TEST(LevelUtils, ProgressOfTheLongestLevelsIsComputedWithoutOverflow) {
    GameFixture f;
    f.game.SetCurrentLevel(2);
    f.game.currentLevelEntity()->AddLevel(Level("l", 134217727, 3, 3, {}));
    EXPECT_FLOAT_EQ(LevelUtils::GetCurrentProgress(f.game, {134217727, 4, 4}), 1.0f);
    // The lowest bar number gives about -8.6 billion counts, beyond 32 bits, over 536870908 in the
    // level: about -16. A result that wrapped round would miss this bound.
    EXPECT_LT(LevelUtils::GetCurrentProgress(f.game, {std::numeric_limits<int32_t>::min(), 1, 1}),
              -15.0f);
}

/*
 * Checks the conversions between beat times, running sixteenth numbers and seconds, up to the
 * limits of 32-bit integers. A beat time is a bar, a count and a sixteenth, with four counts to a
 * bar and four sixteenths to a count, and the first position is {1, 1, 1}. The tests share no
 * state, so each one can run alone.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>

#include <limits>
#include <stdexcept>

#include "game/time/BeatUtils.h"

using namespace Brindlewood::Tessellon;

TEST(BeatUtils, TotalSixteenthsAndBackAreInverse) {
    struct Case {
        int32_t n;
        BeatTime time;
    };
    // {7, 1, 4} is 6 * 16 + 0 * 4 + 4 = 100. Bar and count are taken less one but the sixteenth as
    // it stands, so the grid starts at 1, not 0.
    const Case cases[] = {{1, {1, 1, 1}},  {4, {1, 1, 4}},  {5, {1, 2, 1}},
                          {16, {1, 4, 4}}, {17, {2, 1, 1}}, {100, {7, 1, 4}}};
    for (const auto& c : cases) {
        EXPECT_EQ(BeatUtils::GetTotalSixteenths(c.time), c.n) << c.time.ToString();
        EXPECT_EQ(BeatUtils::GetBeatTimeFromSixteenths(c.n), c.time) << c.n;
    }
    for (int32_t n = 1; n < 2000; ++n) {
        ASSERT_EQ(BeatUtils::GetTotalSixteenths(BeatUtils::GetBeatTimeFromSixteenths(n)), n);
    }
    EXPECT_EQ(BeatUtils::GetTotalSixteenths({0, 1, 1}), -15);
    EXPECT_EQ(BeatUtils::GetTotalSixteenths({1, 5, 1}), BeatUtils::GetTotalSixteenths({2, 1, 1}))
        << "count 5 is the next bar's first count";
    EXPECT_EQ(BeatUtils::GetTotalSixteenths({std::numeric_limits<int32_t>::max(), 1, 1}), -31)
        << "16 * (2^31 - 2) + 1 wraps like 32-bit integers";
}

// Converting to sixteenths can give such values ({0, 1, 1} is -15), but the way back starts at 1,
// so the two are inverse only from there up.
TEST(BeatUtils, SixteenthsBelowOneAreRefusedWithTheirValue) {
    for (int32_t n : {0, -1, -16}) {
        try {
            BeatUtils::GetBeatTimeFromSixteenths(n);
            FAIL() << n;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      "BeatUtils: Invalid sixteenths argument: " + std::to_string(n));
        }
    }
}

TEST(BeatUtils, TimesAtOneHundredTwentyBeatsPerMinute) {
    // Bar 0 counts like any other, so from bar -1 to bar 1 is two bars of 2 s each.
    EXPECT_FLOAT_EQ(BeatUtils::GetDeltaTime({-1, 1, 1}, {1, 1, 1}, 120), 4.0f);
    EXPECT_FLOAT_EQ(BeatUtils::GetDeltaTime({1, 1, 1}, {-1, 1, 1}, 120), -4.0f);
    EXPECT_FLOAT_EQ(BeatUtils::GetDeltaTime({1, 1, 1}, {1, 2, 3}, 120), 0.75f);
    EXPECT_FLOAT_EQ(BeatUtils::GetRealTime({1, 1, 1}, 10.0f, 120), 10.0f);
    EXPECT_FLOAT_EQ(BeatUtils::GetRealTime({3, 2, 4}, 10.0f, 120), 10.0f + 4.0f + 0.5f + 0.375f);
    EXPECT_FLOAT_EQ(BeatUtils::GetTargetTime(Target({2, 1, 1}, 0, 0), 1.0f, 120), 3.0f);
    EXPECT_EQ(BeatTime(3, 2, 4).ToString(), "BeatTime [3 / 2 / 4]");
    EXPECT_EQ(Target({3, 2, 4}, 1, 0).ToString(), "Target [3 / 2 / 4] x=1, y=0");
}

TEST(BeatUtils, TimesBetweenTheFarEndsOfTheGridAreFiniteAndSigned) {
    // 4 * (-536870911 - 1) + 0 is the lowest int32. The span to the last sixteenth is 4294967295,
    // which a 32-bit difference could not hold.
    const BeatTime first(1, -536870911, 0);  // sixteenth -2147483648
    const BeatTime last(1, 1, 2147483647);
    const float span = BeatUtils::GetDeltaTime(first, last, 120);
    EXPECT_TRUE(std::isfinite(span));
    EXPECT_NEAR(span, 4294967295.0 * 0.125, 4294967295.0 * 0.125 * 1e-6);
    EXPECT_FLOAT_EQ(BeatUtils::GetDeltaTime(last, first, 120), -span);
    // Taking one from INT32_MIN already leaves the int32 range, hence the 2147483649 in each term.
    EXPECT_NEAR(BeatUtils::GetRealTime(BeatTime(INT32_MIN, INT32_MIN, INT32_MIN), 0.0f, 120),
                -(2147483649.0 * 2.0 + 2147483649.0 * 0.5 + 2147483649.0 * 0.125), 1e4);
}

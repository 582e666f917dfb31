#include <gtest/gtest.h>

#include <vector>

#include "../support/Fixture.h"
#include "game/menu/CalibrationSystems.h"
#include "game/time/JudgedMoment.h"

using namespace TestSupport;

TEST(Calibration, TheOffsetIsTheMedianLatenessWithStrayTapsDropped) {
    const struct {
        std::vector<double> lateness;
        int32_t offsetMs;
    } cases[] = {
        {{0.035, 0.035, 0.035, 0.035}, 35},
        {{0.020, 0.024, 0.022, 0.026, 0.021}, 22},
        {{0.020, 0.030}, 25},  // an even count: between the middle two
        {{0.030, 0.031, 0.029, 0.030, 0.240, -0.200, 0.032}, 30},  // a missed beat, a double tap
        {{-0.012, -0.010, -0.015}, -12},  // early taps: a negative offset
        {{}, 0},
        {{0.000, 0.200}, 100},  // both middle taps too far from their median: it stands alone
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MedianLatenessMs(c.lateness), c.offsetMs) << c.lateness.size() << " taps";
    }
}

namespace {

class AppliedCalibration : public GameFixture, public ::testing::Test {
protected:
    AppliedCalibration() {
        game.ReplaceBeatReferenceTime(0.0);
        game.ReplaceCalibrationOffset(0);
        game.ReplaceAppliedCalibrationOffset(0);
    }
    ApplyCalibrationOffsetSystem apply{contexts};
};

}  // namespace

// A calibration saved while a level runs leaves that level's judgement alone; the next level
// loaded is judged with it, on top of tapTargetOffsetMs.
TEST_F(AppliedCalibration, ASavedOffsetMovesTheJudgedMomentFromTheNextLevelOn) {
    records.game.tapTargetOffsetMs = 10.0f;
    const Target target({6, 1, 1}, 0, 0);  // due at 10 s
    game.ReplaceCalibrationOffset(35);
    EXPECT_NEAR(JudgedMoment(game, target), 10.010, 1e-6);
    contexts.signal.CreateEntity()->isLevelLoaded(true);
    Tick(apply);
    EXPECT_NEAR(JudgedMoment(game, target), 10.045, 1e-6);
    EXPECT_NEAR(TargetMoment(game, target), 10.010, 1e-6) << "where the level puts it";
}

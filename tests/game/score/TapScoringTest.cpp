/*
 * Checks how tap errors become points and how points add up to the score. The fixture creates
 * tapped tiles and runs the systems by hand: the streak is settled first, each tap is then scored
 * with it, the points are added to the total, and cleanup comes last. Some tests call the ramp
 * calculation directly with an error in seconds, and the reset systems are ticked only where a
 * test needs them.
 */
#include <gtest/gtest.h>

#include "../support/Fixture.h"
#include "game/score/CalculateTapScoreSystem.h"
#include "game/score/CleanupScoreSystem.h"
#include "game/score/ResetPerfectTapStreakSystem.h"
#include "game/score/ResetScoreSystem.h"
#include "game/score/UpdatePerfectTapStreakSystem.h"
#include "game/score/UpdateScoreSystem.h"

using namespace TestSupport;

namespace {

// The scoring systems in their frame order.
class Scoring : public GameFixture, public ::testing::Test {
protected:
    Scoring() { resetScore.Initialize(); }

    // One frame with a successful tap of the given error on each given tile.
    void Frame(std::vector<float> errors) {
        std::vector<GameEntity*> tapped;
        for (float e : errors) {
            GameEntity* t = game.CreateEntity();
            t->ReplaceTapSuccess(e, Engine::Color(1, 0, 0, 1));
            tapped.push_back(t);
        }
        // The streak must be updated before the taps are scored, because the multiplier comes from
        // it. The tap scores are copied out before cleanup and before the tiles are destroyed.
        Tick(streak);
        Tick(tapScore);
        Tick(score);
        lastTapScores.clear();
        for (GameEntity* t : tapped) {
            lastTapScores.push_back(t->tapScore().value);
        }
        Tick(cleanup);
        for (GameEntity* t : tapped) {
            t->Destroy();
        }
    }
    void Miss() {
        game.CreateEntity()->isTapFailed(true);
        Tick(streak);
    }

    UpdatePerfectTapStreakSystem streak{contexts};
    CalculateTapScoreSystem tapScore{contexts};
    UpdateScoreSystem score{contexts};
    ResetScoreSystem resetScore{contexts};
    ResetPerfectTapStreakSystem resetStreak{contexts};
    CleanupScoreSystem cleanup{contexts};
    std::vector<int32_t> lastTapScores;
};

}  // namespace

TEST_F(Scoring, TheRampRunsFromMaximumAtThePerfectEdgeToMinimumAtTheWindowEdge) {
    struct Case {
        double error;
        int32_t points;
    };
    // Errors count by size, not sign. The ramp spans 30 ms to 100 ms, so 0.065 lies halfway: 10 +
    // 40 * 35/70 = 30. Just inside the edges, 0.0301 gives 49.94 and 0.0999 gives 10.06, which
    // round to 50 and 10.
    const Case cases[] = {
        {0.065, 30},
        {-0.065, 30},
        {0.0999, 10},
        {0.0301, 50},
        {0.1, 10},
        {0.12, 10} /* clamped */,
        {0.045, 41} /* 10 + 40 * 55/70 = 41.43 */,
    };
    game.ReplacePerfectTapStreak(0);
    for (const auto& c : cases) {
        EXPECT_EQ(tapScore.CalculateScore(c.error), c.points) << c.error;
    }
}

TEST_F(Scoring, HalvesRoundToTheEvenNeighbour) {
    // The contexts hold a pointer to these records, so a change here reaches the systems at once.
    // The two cases work as a pair: rounding halves up would give 13 for 12.5, and cutting off the
    // fraction would give 13 for 13.5.
    records.game.minTapScore = 10;
    records.game.maxTapScore = 15;  // t = 0.5 gives 12.5
    EXPECT_EQ(tapScore.CalculateScore(0.065), 12);
    records.game.maxTapScore = 17;  // 13.5
    EXPECT_EQ(tapScore.CalculateScore(0.065), 14);
}

TEST_F(Scoring, PerfectTapsMultiplyByTheStreakUpToTheCap) {
    // Errors alternate between 0 and 0.03, so the edge itself has to count as perfect. The fifth
    // and sixth taps still raise the streak, but earn 400 like the fourth.
    for (int i = 0; i < 6; ++i) {
        Frame({i % 2 == 0 ? 0.0f : 0.03f});  // 0.03 is the perfect window's edge
    }
    EXPECT_EQ(game.perfectTapStreak().value, 6);
    EXPECT_EQ(game.score().value, 100 + 200 + 300 + 400 + 400 + 400);
    Frame({0.065f});
    EXPECT_EQ(game.perfectTapStreak().value, 0) << "a non-perfect success ends the run";
    Frame({0.0f});
    EXPECT_EQ(lastTapScores, std::vector<int32_t>{100});
}

TEST_F(Scoring, TwoTapsInOneFrameAddUpInOneReplacementAndAMissResetsTheStreak) {
    Frame({0.0f, 0.0f});
    EXPECT_EQ(lastTapScores, (std::vector<int32_t>{200, 200}))
        << "both use the streak as it stands after the frame's verdicts";
    EXPECT_EQ(game.score().value, 400);
    Frame({0.0f});
    Miss();
    EXPECT_EQ(game.perfectTapStreak().value, 0);
    Frame({0.0f});
    EXPECT_EQ(lastTapScores, std::vector<int32_t>{100});
}

TEST_F(Scoring, ResetRequestsZeroTheScoreAndANextLevelRequestZeroesTheStreak) {
    Frame({0.0f, 0.0f});
    // The streak is 2 and the score above 0 at this point, so the zeros below come from the
    // resets.
    ASSERT_GT(game.score().value, 0);
    contexts.command.CreateEntity()->isResetScore(true);
    Tick(resetScore);
    EXPECT_EQ(game.score().value, 0);
    EXPECT_EQ(contexts.command.GetGroup(CommandMatcher::ResetScore()).count(), 0);

    CommandEntity* request = contexts.command.CreateEntity();
    request->isLoadNextLevel(true);
    // The request is gone before the system runs, so the system has to react to its having been
    // added; searching for live requests would find none.
    request->Destroy();  // the level systems consumed it earlier in the frame
    Tick(resetStreak);
    EXPECT_EQ(game.perfectTapStreak().value, 0);
}

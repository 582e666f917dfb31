/*
 * Checks how a tap is judged against the moment a tile's target is due. A tap is known only to lie
 * somewhere within a frame, so the tests set the clock to the frame's end with the frame's length
 * as the delta, mark the tile as touched and tick the judging system. The verdict is then read
 * from the tile as a success with its error in seconds, a failure, or neither. Verdicts stay until
 * the cleanup system is ticked, so the cases use fresh tiles.
 */
#include <gtest/gtest.h>

#include "../support/Fixture.h"
#include "game/tile/CleanupTileSystem.h"
#include "game/tile/DisableTileTapSystem.h"
#include "game/tile/ProcessTileTapSystem.h"

using namespace TestSupport;

namespace {

class Judgement : public GameFixture, public ::testing::Test {
protected:
    Judgement() {
        // With the reference at zero, clock seconds and seconds on the beat grid are the same
        // number.
        game.ReplaceBeatReferenceTime(0.0f);
        tile = NewTile();
    }
    GameEntity* NewTile() {
        GameEntity* t = game.CreateEntity();
        // No view is drawn in these tests, so a null one is enough to make the entity a tile.
        t->AddTileView(nullptr);
        t->AddViewEnabled(true);
        t->isTileTapEnabled(true);
        return t;
    }
    // A tap registered in the frame [start, end].
    void Tap(GameEntity* t, float start, float end) {
        At(end, end - start);
        t->isTouchDownHit(true);
        Tick(judge);
    }
    ProcessTileTapSystem judge{contexts};
    CleanupTileSystem cleanup{contexts};
    GameEntity* tile;
};

}  // namespace

// The frame clock and the grid's anchor grow for the whole run; hours in, a tap five samples
// early is still judged five samples early (single precision would round it to a millisecond).
TEST_F(Judgement, HoursIntoARunATapIsJudgedToTheSample) {
    // At 12 hours neighbouring single-precision values are about 3.9 ms apart, while five samples
    // at 48 kHz are only about 0.104 ms. The clock and the reference must both stay double until
    // their difference is taken.
    for (double hours : {1.0, 4.0, 12.0}) {
        const double reference = hours * 3600.0;
        game.ReplaceBeatReferenceTime(reference);
        GameEntity* t = NewTile();
        t->AddTarget(Target({6, 1, 1}, 0, 0));  // due 10 s after the reference
        const double end = reference + 10.0 - 5.0 / 48000.0;
        At(end, 1.0f / 60.0f);
        t->isTouchDownHit(true);
        Tick(judge);
        ASSERT_TRUE(t->hasTapSuccess()) << hours;
        EXPECT_NEAR(t->tapSuccess().deltaSeconds, -5.0 / 48000.0, 1e-6) << hours << " h";
    }
}

TEST_F(Judgement, TheErrorIsTheSmallestTheFrameAllowsAndTheWindowIsStrict) {
    struct Case {
        float offsetMs;
        float start, end;
        bool success;
        float delta;
    };
    // Target due at 10.000 s (bar 6 at 120 bpm), window 100 ms.
    const Case cases[] = {
        {0, 9.90f, 9.95f, true, -0.05f},
        {0, 10.07f, 10.12f, true, 0.07f},
        {0, 9.98f, 10.01f, true, 0.0f},
        {0, 10.15f, 10.18f, false, 0},
        {0, 9.80f, 9.875f, false, 0} /* 125 ms early */,
        {30, 10.07f, 10.12f, true, 0.04f} /* the offset moves the moment to 10.030 */,
        {30, 9.90f, 9.95f, true, -0.08f},
    };
    for (const auto& c : cases) {
        records.game.tapTargetOffsetMs = c.offsetMs;
        GameEntity* t = NewTile();
        t->AddTarget(Target({6, 1, 1}, 0, 0));
        Tap(t, c.start, c.end);
        EXPECT_EQ(t->hasTapSuccess(), c.success) << c.start;
        EXPECT_EQ(t->isTapFailed(), !c.success) << c.start;
        EXPECT_TRUE(t->isFillFinished()) << "the target is used up either way";
        if (c.success) {
            EXPECT_NEAR(t->tapSuccess().deltaSeconds, c.delta, 1e-5) << c.start;
        }
    }
    // The arguments are frame start, frame end and due moment. Due at 2.1, the end is nearest: 2.0
    // - 2.1 = -0.1. Due at 0.5, the start is: 1.0 - 0.5 = 0.5.
    EXPECT_NEAR(ProcessTileTapSystem::GetBestDelta(1.0f, 2.0f, 2.1f), -0.1f, 1e-6);
    EXPECT_FLOAT_EQ(ProcessTileTapSystem::GetBestDelta(1.0f, 2.0f, 0.5f), 0.5f);
}

TEST_F(Judgement, AnErrorOfExactlyTheWindowIsAMiss) {
    records.game.tapWindowMs = 250;  // 0.25 s is exact in binary
    tile->AddTarget(Target({6, 1, 1}, 0, 0));
    // The frame starts exactly 0.25 s after the due moment at 10.0, so the error equals the window
    // and a comparison that included the limit would call it a hit.
    Tap(tile, 10.25f, 10.5f);
    EXPECT_TRUE(tile->isTapFailed());
}

TEST_F(Judgement, ColourComesFromTheFillOrIsTransparentBlack) {
    tile->AddTarget(Target({6, 1, 1}, 0, 0));
    Tap(tile, 9.99f, 10.0f);
    EXPECT_EQ(tile->tapSuccess().targetColor, Engine::Color(0, 0, 0, 0));

    GameEntity* coloured = NewTile();
    coloured->AddTarget(Target({6, 1, 1}, 0, 0));
    coloured->AddTileFillColor(Engine::Color(0, 1, 0, 1));
    Tap(coloured, 9.99f, 10.0f);
    EXPECT_EQ(coloured->tapSuccess().targetColor, Engine::Color(0, 1, 0, 1));
}

TEST_F(Judgement, IdleHiddenAndUnreadyTiles) {
    Tap(tile, 1.0f, 1.02f);
    EXPECT_TRUE(tile->isTapFailed()) << "a tap on a tile without a target is a miss";

    GameEntity* hidden = NewTile();
    hidden->ReplaceViewEnabled(false);
    // Due at 0 s, inside the tapped frame, so this would be a hit if the tile were visible.
    hidden->AddTarget(Target({1, 1, 1}, 0, 0));
    Tap(hidden, 0.0f, 0.02f);
    EXPECT_FALSE(hidden->isTapFailed() || hidden->hasTapSuccess()) << "hidden: no verdict";

    GameEntity* unready = NewTile();
    unready->isTileTapEnabled(false);
    // This tile has no target either; were it ready, the tap would count as a miss like the first
    // one.
    Tap(unready, 0.0f, 0.02f);
    EXPECT_FALSE(unready->isTapFailed()) << "not ready: no verdict";
}

TEST_F(Judgement, VerdictsLiveToTheEndOfTheFrameAndLevelEndsDisableTaps) {
    tile->AddTarget(Target({6, 1, 1}, 0, 0));
    GameEntity* other = NewTile();
    // The first tile gets a success and the second, having no target, a failure, so the one
    // cleanup is checked against both kinds of verdict.
    Tap(tile, 9.99f, 10.0f);
    Tap(other, 9.99f, 10.0f);
    Tick(cleanup);
    EXPECT_FALSE(tile->hasTapSuccess());
    EXPECT_FALSE(other->isTapFailed());

    DisableTileTapSystem disable(contexts);
    game.isLevelFinished(true);
    Tick(disable);
    EXPECT_FALSE(tile->isTileTapEnabled());
    EXPECT_FALSE(other->isTileTapEnabled());
}

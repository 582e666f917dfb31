/*
 * Checks how a tile fills up as its target comes near, how it is emptied afterwards, and how the
 * tiles burst when a level is finished. The fill is a step from 0 to 5 worked out from the
 * distance in sixteenths between the current beat and the target. The fixture's tests place a
 * target, move the beat time and tick the update system, then read the step and colour from the
 * tile. The colour is handed over only on step 1, so the order of the beats matters.
 */
#include <gtest/gtest.h>

#include <set>

#include "../support/Fixture.h"
#include "engine/core/Random.h"
#include "game/tile/ExplodeTilesSystem.h"
#include "game/tile/FinishFillSystem.h"
#include "game/tile/InitExplodeTilesSystem.h"
#include "game/tile/RemoveTileFillColorSystem.h"
#include "game/tile/UpdateTileFillSystem.h"

using namespace TestSupport;

// Each step from 1 to 4 lasts two sixteenths, starting 8 away. Anything farther is empty, and zero
// or a negative distance is full, so a target already passed stays at 5.
TEST(TileFill, StepsFromEmptyToFullOverTheLastTwoBeats) {
    struct Case {
        int32_t away;
        int32_t index;
    };
    const Case cases[] = {{100, 0}, {9, 0}, {8, 1}, {7, 1}, {6, 2},  {5, 2},  {4, 3},
                          {3, 3},   {2, 4}, {1, 4}, {0, 5}, {-1, 5}, {-20, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateTileFillSystem::FillIndex(c.away), c.index) << c.away;
    }
}

namespace {

class Fill : public GameFixture, public ::testing::Test {
protected:
    Fill() {
        tile = game.CreateEntity();
        tile->AddTileView(nullptr);
        tile->AddTileFill(0);
        tile->AddViewEnabled(true);
    }
    void Place(BeatTime when, Engine::Color color) {
        tile->ReplaceTarget(Target(when, 0, 0));
        tile->ReplaceTargetColor(color);
    }
    // Setting the beat time does not move the fill by itself; the tick lets the system react to
    // it.
    void Beat(BeatTime now) {
        game.ReplaceBeatTime(now);
        Tick(update);
    }
    UpdateTileFillSystem update{contexts};
    FinishFillSystem finish{contexts};
    GameEntity* tile;
};

}  // namespace

TEST_F(Fill, TheColourArrivesWithTheFirstStep) {
    const Engine::Color red(1, 0, 0, 1);
    Place({3, 3, 1}, red);
    // One sixteenth before the first step: in sixteenths the target is at 40 and this beat at 31,
    // which is 9 away.
    Beat({2, 4, 4});
    EXPECT_EQ(tile->tileFill().index, 0);
    EXPECT_FALSE(tile->hasTileFillColor());
    Beat({3, 1, 1});  // 8 sixteenths away
    EXPECT_EQ(tile->tileFill().index, 1);
    EXPECT_EQ(tile->tileFillColor().color, red);
    Beat({3, 3, 1});
    EXPECT_EQ(tile->tileFill().index, 5);
}

TEST_F(Fill, ATargetFirstSeenAtStepTwoGetsNoColour) {
    Place({3, 3, 1}, Engine::Color(1, 0, 0, 1));
    // Jumping straight to step 2 skips the step that brings the colour, and later steps do not
    // make up for it.
    Beat({3, 1, 3});  // 6 sixteenths away
    EXPECT_EQ(tile->tileFill().index, 2);
    EXPECT_FALSE(tile->hasTileFillColor());
}

TEST_F(Fill, AUsedUpTargetEmptiesTheTileAtTheEndOfTheFrame) {
    Place({3, 3, 1}, Engine::Color(1, 0, 0, 1));
    Beat({3, 1, 1});
    // The flag only marks the target as used up. Its removal, the empty fill and the request for
    // another target all come from the finishing system.
    tile->isFillFinished(true);
    Tick(finish);
    EXPECT_FALSE(tile->hasTarget());
    EXPECT_EQ(tile->tileFill().index, 0);
    EXPECT_FALSE(tile->isFillFinished());
    EXPECT_TRUE(tile->isNextTargetRequested());
    EXPECT_FALSE(tile->hasTileFillColor());
    EXPECT_TRUE(tile->hasTargetColor()) << "stays until the next target replaces it";
}

TEST_F(Fill, AVerdictRemovesTheFillColour) {
    RemoveTileFillColorSystem remove(contexts);
    tile->AddTileFillColor(Engine::Color(1, 0, 0, 1));
    tile->ReplaceTapSuccess(0.0f, Engine::Color(1, 0, 0, 1));
    Tick(remove);
    EXPECT_FALSE(tile->hasTileFillColor());
}

TEST(Explosion, TilesBurstInCreationOrderOneIntervalApartInTheFirstThreeColours) {
    GameFixture f;
    std::vector<GameEntity*> tiles;
    for (int i = 0; i < 9; ++i) {
        GameEntity* t = f.game.CreateEntity();
        t->AddTileView(nullptr);
        t->AddViewEnabled(true);
        tiles.push_back(t);
    }
    InitExplodeTilesSystem init(f.contexts);
    Engine::Random random(3);
    ExplodeTilesSystem explode(f.contexts, random);
    f.game.isLevelFinished(true);
    GameFixture::Tick(init);

    std::vector<int> burstFrame(9, -1);
    std::set<float> reds;
    for (int frame = 0; frame < 60; ++frame) {
        // The first frame has no length, so the first burst cannot depend on time having passed.
        f.At(frame * 0.025f, frame == 0 ? 0.0f : 0.025f);
        GameFixture::Tick(explode);
        for (int i = 0; i < 9; ++i) {
            // A tile bursts by being hidden. The -1 marks tiles not seen to burst yet, so each is
            // recorded once, in its first hidden frame.
            if (burstFrame[i] < 0 && !tiles[i]->viewEnabled().isEnabled) {
                burstFrame[i] = frame;
                ASSERT_TRUE(tiles[i]->hasRequestTapSuccessEffect());
                auto c = tiles[i]->requestTapSuccessEffect().color;
                EXPECT_FALSE(c == Engine::Color(1, 1, 1, 1)) << "the last colour is never drawn";
                tiles[i]->RemoveRequestTapSuccessEffect();
            }
        }
    }
    EXPECT_EQ(burstFrame[0], 0) << "the first tile bursts in the frame the level finished";
    for (int i = 1; i < 9; ++i) {
        // An interval of 0.1 s is four frames, and the tolerance is just over one frame for
        // rounding. The last tile is due at 0.8 s, well within the 60 frames. A tile that never
        // burst keeps -1 and fails here.
        EXPECT_NEAR(burstFrame[i] * 0.025f, 0.1f * i, 0.026f) << i;
        EXPECT_GT(burstFrame[i], burstFrame[i - 1]);
        EXPECT_FALSE(tiles[i]->hasWaitForExplode());
    }
}

TEST_F(Fill, TargetsAtTheFarEndsOfTheGridFillAsFarOrPastTargetsDo) {
    struct Case {
        BeatTime target;
        BeatTime now;
        int32_t fill;
    };
    // These distances do not fit in 32 bits. The first is just over 2147483647 sixteenths and
    // would wrap to a negative number, showing a full tile where an empty one is right; the others
    // span about twice that range.
    const Case cases[] = {
        {{1, 1, 2147483647}, {-1, 1, 1}, 0},         // the last sixteenth, from the count-in
        {{1, -536870911, 0}, {134217727, 4, 4}, 5},  // the first one, from far ahead
        {{134217727, 4, 4}, {-134217727, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        Place(c.target, Engine::Color(1, 0, 0, 1));
        Beat(c.now);
        EXPECT_EQ(tile->tileFill().index, c.fill)
            << c.target.ToString() << " at " << c.now.ToString();
    }
}

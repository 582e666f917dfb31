/*
 * Follows targets from a loaded level to the tiles and out again. Loading creates waiting target
 * entities with colours; a tile that asks takes one for its own cell, and the target later expires
 * or is withdrawn when the level ends. The fixture lays out a 3 by 3 grid and ticks one system at
 * a time, so a test decides which step runs and when.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "../support/Fixture.h"
#include "engine/core/Random.h"
#include "game/target/CancelTargetsSystem.h"
#include "game/target/CheckTileTargetExpiredSystem.h"
#include "game/target/CleanupTargetsSystem.h"
#include "game/target/InitLevelTargetsSystem.h"
#include "game/target/ScheduleTargetSystem.h"

using namespace TestSupport;

namespace {

class Targets : public GameFixture, public ::testing::Test {
protected:
    Targets() {
        game.SetCurrentLevel(2);
        game.ReplaceBeatReferenceTime(0.0f);
        // Tiles are stored column by column, x outside and y inside, and Tile() depends on this
        // order for its index x * 3 + y: tile (1, 2) is number 5.
        for (int x = 0; x < 3; ++x) {
            for (int y = 0; y < 3; ++y) {
                GameEntity* tile = game.CreateEntity();
                tile->AddTileView(nullptr);
                tile->AddTileFill(0);
                tile->AddGridPosition(x, y);
                tiles.push_back(tile);
            }
        }
    }

    void Load(std::vector<Target> targets) {
        game.currentLevelEntity()->ReplaceLevel(Level("l", 16, 3, 3, std::move(targets)));
        // The level is replaced before the signal is raised, so the init system finds the new
        // targets when it runs.
        contexts.signal.CreateEntity()->isLevelLoaded(true);
        Tick(init);
    }
    void Ask(GameEntity* tile) {
        tile->isNextTargetRequested(true);
        Tick(schedule);
    }
    GameEntity* Tile(int x, int y) { return tiles[static_cast<size_t>(x * 3 + y)]; }
    // Counts only targets nobody has taken. A target placed on a tile is not marked as unscheduled
    // and drops out of this number.
    int Waiting() {
        return game
            .GetGroup(GameMatcher::AllOf({GameMatcher::Target(), GameMatcher::UnscheduledTarget()}))
            .count();
    }

    // Has to come before init, which is built with it.
    Engine::Random random;
    InitLevelTargetsSystem init{contexts, random};
    ScheduleTargetSystem schedule{contexts};
    CheckTileTargetExpiredSystem expiry{contexts};
    CancelTargetsSystem cancel{contexts};
    CleanupTargetsSystem cleanup{contexts};
    std::vector<GameEntity*> tiles;
};

}  // namespace

TEST_F(Targets, EachTileTakesTheEarliestWaitingTargetOfItsCell) {
    // Cell (1, 1) lists its bar 3 target before its bar 1 target, so taking them in list order
    // would fail here. A request is used up even when the cell has nothing waiting, and the tile
    // is then left without a target.
    Load({Target({3, 1, 1}, 1, 1), Target({1, 2, 1}, 1, 1), Target({2, 1, 1}, 0, 0),
          Target({12, 1, 1}, 2, 2)});
    EXPECT_EQ(Waiting(), 4);
    Ask(Tile(1, 1));
    Ask(Tile(2, 2));
    EXPECT_EQ(Tile(1, 1)->target().value.Time(), BeatTime(1, 2, 1));
    EXPECT_EQ(Tile(2, 2)->target().value.Time(), BeatTime(12, 1, 1)) << "however far ahead";
    EXPECT_FALSE(Tile(1, 1)->isNextTargetRequested());
    EXPECT_EQ(Waiting(), 2);
    Ask(Tile(1, 1));
    EXPECT_EQ(Tile(1, 1)->target().value.Time(), BeatTime(3, 1, 1));
    Ask(Tile(0, 1));
    EXPECT_FALSE(Tile(0, 1)->hasTarget()) << "nothing waits for that cell";
    EXPECT_FALSE(Tile(0, 1)->isNextTargetRequested());
}

// However many targets a level holds, loading it leaves spare target and colour instances in
// their pools, and a tile's first target is one of them rather than a new one.
TEST_F(Targets, ALoadedLevelLeavesSpareTargetsForTheTilesFirstTake) {
    for (const int count : {1, 60}) {
        std::vector<Target> targets;
        for (int i = 0; i < count; ++i) {
            // Places one target on each count and cycles through the nine cells; 60 targets fill
            // 15 of the 16 bars. Target 0 always falls on cell (0, 0), the tile asked below.
            targets.push_back(Target({i / 4 + 1, i % 4 + 1, 1}, i % 3, (i / 3) % 3));
        }
        Load(std::move(targets));
        auto& targetPool = game.GetComponentPool(GameComponentsLookup::Target);
        auto& colorPool = game.GetComponentPool(GameComponentsLookup::TargetColor);
        ASSERT_GE(targetPool.size(), 4u) << count << " targets";
        ASSERT_GE(colorPool.size(), 4u) << count << " targets";
        // The pool's pointers are copied before the tile asks, because taking an instance removes
        // it from the pool. Finding the tile's component among them proves that it was reused.
        const std::vector<Engine::IComponent*> spare(targetPool.begin(), targetPool.end());
        Ask(Tile(0, 0));
        ASSERT_TRUE(Tile(0, 0)->hasTarget()) << count << " targets";
        EXPECT_NE(std::find(spare.begin(), spare.end(), &Tile(0, 0)->target()), spare.end())
            << count << " targets";
    }
}

TEST_F(Targets, TargetsOnOneGridPositionShareAColourAndTheLastColourIsNeverDrawn) {
    std::vector<Target> level;
    // Both targets of a bar fall on the same beat position, so the bar number is enough to group
    // them. Forty bars give the draw ample room to show all three colours, and the fixed seed
    // makes it repeat.
    for (int bar = 1; bar <= 40; ++bar) {
        level.push_back(Target({bar, 1, 1}, 0, 0));
        level.push_back(Target({bar, 1, 1}, 2, 2));
    }
    random.Seed(7);
    Load(level);
    std::map<int, std::set<std::tuple<float, float, float>>> byBar;
    std::set<std::tuple<float, float, float>> used;
    for (auto* e : game.GetGroup(GameMatcher::UnscheduledTarget()).GetEntities()) {
        auto c = e->targetColor().color;
        byBar[e->target().value.Time().Bar()].insert({c.r, c.g, c.b});
        used.insert({c.r, c.g, c.b});
    }
    for (const auto& [bar, colors] : byBar) {
        EXPECT_EQ(colors.size(), 1u) << "bar " << bar;
    }
    EXPECT_EQ(used.size(), 3u) << "drawn from the first three of four";
    EXPECT_EQ(used.count({1.0f, 1.0f, 1.0f}), 0u);
}

TEST_F(Targets, ContinuingRebuildsOnlyTargetsFromTheResumedBarOn) {
    // The target at 6.4.4 is the last sixteenth before the resumed bar and is left out, while
    // 7.1.1 itself is kept. The resume request is used up by the load.
    game.ReplaceResumingLevel(BeatTime(7, 1, 1));
    Load({Target({6, 4, 4}, 0, 0), Target({7, 1, 1}, 0, 0), Target({7, 3, 2}, 1, 0),
          Target({9, 1, 1}, 2, 0)});
    EXPECT_EQ(Waiting(), 3);
    EXPECT_FALSE(game.hasResumingLevel());
}

TEST_F(Targets, ATargetExpiresOnceTheFrameIsPastItsWindowPlusOffset) {
    // At 120 bpm a bar lasts 2 s, so bar 2 is due at 2.0 s and the limit is 2.0 + 0.15 + 0.05 =
    // 2.2 s. The checks at 2.19 and 2.21 sit on either side of it.
    records.game.tapWindowMs = 150;
    records.game.tapTargetOffsetMs = 50;
    Load({Target({2, 1, 1}, 0, 0)});  // due at 2.0 s
    Ask(Tile(0, 0));
    At(2.19f);
    Tick(expiry);
    EXPECT_FALSE(Tile(0, 0)->isTargetExpired()) << "0.19 s late is still in time";
    At(2.21f);
    Tick(expiry);
    EXPECT_TRUE(Tile(0, 0)->isTargetExpired());
    EXPECT_TRUE(Tile(0, 0)->isFillFinished());
    Tick(cleanup);
    EXPECT_FALSE(Tile(0, 0)->isTargetExpired()) << "lives one frame";
    At(3.0f);
    Tick(expiry);
    EXPECT_FALSE(Tile(0, 0)->isTargetExpired()) << "a finished fill is not checked again";
}

TEST_F(Targets, TheEndOfALevelWithdrawsEveryTargetPlacedOrWaiting) {
    // Both targets share a cell, so after one request the first is placed and the second still
    // waits. The final count covers both kinds.
    Load({Target({2, 1, 1}, 0, 0), Target({3, 1, 1}, 0, 0)});
    Ask(Tile(0, 0));
    game.ReplaceGameOver(BeatTime(2, 1, 1));
    Tick(cancel);
    EXPECT_FALSE(Tile(0, 0)->hasTarget());
    EXPECT_EQ(game.GetGroup(GameMatcher::Target()).count(), 0);
}

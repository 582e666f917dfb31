/*
 * Drives the tutorial's systems one at a time over a small grid, by creating the command or signal
 * entity a system reacts to and then ticking just that system. An attempt runs in a fixed order:
 * Start zeroes the tap count, BeatReset places a target or finishes the level, Result judges the
 * centre tile and queues a wait, and FinishWaits runs that wait's callback, which asks for the
 * next beat reset. Nothing moves on until a test makes the next call. What carries over between
 * the steps lives on entities, not in the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/Fixture.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/tutorial/DisableTutorialSystem.h"
#include "game/tutorial/ScheduleNextTutorialTargetSystem.h"
#include "game/tutorial/StartTutorialSystem.h"
#include "game/tutorial/TutorialTapResultSystem.h"

using namespace TestSupport;

namespace {

// Copies the pointers out of a snapshot so a caller can index and count them. The entities still
// belong to their context.
template <class TEntity>
std::vector<TEntity*> ToVector(const Engine::EntitySnapshotOf<TEntity>& snapshot) {
    std::vector<TEntity*> entities;
    for (TEntity* e : snapshot) {
        entities.push_back(e);
    }
    return entities;
}

// Tutorial mode on a grid of bare cells, three good taps required, a second's pause.
class Tutorial : public GameFixture, public ::testing::Test {
protected:
    Tutorial() {
        // Handed over by address, so a test can still change the requirement later, as the one
        // that sets it to 0 does.
        game.SetTutorialConfig(&tutorialConfig);
        game.isTutorial(true);
        Grid(3, 3);
    }

    // The old cells go first, or Cell could return a leftover from the earlier grid at the same
    // position. Only entities with a grid position are destroyed here.
    void Grid(int nX, int nY) {
        for (GameEntity* e : game.GetGroup(GameMatcher::GridPosition()).GetEntities()) {
            e->Destroy();
        }
        game.ReplaceGridConfig({0.0f, 0.0f}, nX, nY, 9.0f, 9.0f, 0.3f);
        for (int y = 0; y < nY; ++y) {
            for (int x = 0; x < nX; ++x) {
                game.CreateEntity()->AddGridPosition(x, y);
            }
        }
    }
    void Start() {
        contexts.command.CreateEntity()->isStartTutorial(true);
        Tick(start);
    }
    void BeatReset() {
        contexts.signal.CreateEntity()->isBeatTimeWasReset(true);
        Tick(schedule);
    }
    std::vector<GameEntity*> Targets() {
        return ToVector(game.GetGroup(GameMatcher::Target()).GetEntities());
    }
    // Null when no cell has that position. Callers dereference the result unchecked, so they must
    // ask for a cell that is still on the grid.
    GameEntity* Cell(int x, int y) {
        for (GameEntity* e : game.GetGroup(GameMatcher::GridPosition()).GetEntities()) {
            if (e->gridPosition().x == x && e->gridPosition().y == y) {
                return e;
            }
        }
        return nullptr;
    }
    // A result on the centre tile, judged as the pipeline would mark it.
    void Result(void (*mark)(GameEntity*)) {
        mark(Cell(1, 1));
        Tick(result);
        // The marks come off so the next tick does not judge this result again. A flag can be
        // cleared whether or not it was set, but the tap success is a component with data and is
        // removed only where it exists.
        Cell(1, 1)->isTapFailed(false);
        Cell(1, 1)->isTargetExpired(false);
        if (Cell(1, 1)->hasTapSuccess()) {
            Cell(1, 1)->RemoveTapSuccess();
        }
    }
    // The three marks share one signature and are static, so a test can list them in an array and
    // hand each to Result.
    static void Good(GameEntity* e) { e->AddTapSuccess(0.01f, Engine::Color(1, 0, 0, 1)); }
    static void Wrong(GameEntity* e) { e->isTapFailed(true); }
    static void Expired(GameEntity* e) { e->isTargetExpired(true); }

    std::vector<CommandEntity*> PendingWaits() {
        return ToVector(contexts.command.GetGroup(CommandMatcher::Wait()).GetEntities());
    }
    // Ends every pending wait the way the wait system does.
    void FinishWaits() {
        for (CommandEntity* e : PendingWaits()) {
            // The callback lives inside the component, so it is moved out before the component
            // goes. PendingWaits returned a copy, so a wait added by a callback is left for the
            // next call.
            auto finish = std::move(e->wait().onFinish);
            e->RemoveWait();
            finish();
        }
    }
    int Taps() { return game.tutorialEntity()->tutorialStatus().nTaps; }

    Tessellon::TutorialConfig tutorialConfig{.nTapsRequired = 3, .resetBeatTimeDelay = 1.0f};
    StartTutorialSystem start{contexts};
    // Declared before the schedule system, whose constructor takes it.
    Engine::Random random;
    ScheduleNextTutorialTargetSystem schedule{contexts, random};
    TutorialTapResultSystem result{contexts};
    DisableTutorialSystem disable{contexts};
};

}  // namespace

TEST_F(Tutorial, PlayCountsFromZeroAndRestartsTheGridWithACountIn) {
    Start();
    EXPECT_EQ(Taps(), 0);
    EXPECT_EQ(contexts.command.GetGroup(CommandMatcher::StartTutorial()).count(), 0);
    auto resets = contexts.command.GetGroup(CommandMatcher::ResetBeatTime()).GetEntities();
    ASSERT_EQ(resets.size(), 1u);
    // Bar 0 lies one bar ahead of bar 1 and gives the count-in. A restart after a result goes to
    // bar 1 instead.
    EXPECT_EQ(resets[0]->resetBeatTime().value, BeatTime(0, 1, 1));
    EXPECT_EQ(contexts.signal.GetGroup(SignalMatcher::StartTutorial()).count(), 1);
}

TEST_F(Tutorial, EachAttemptPlacesOneTargetOnTheCentreTileAtBarTwo) {
    struct Case {
        int n;
        int centre;
    };
    // The centre is half the side, rounded down: 3 / 2 = 1 and 4 / 2 = 2, so an even grid uses the
    // higher of its two middle indices.
    for (const Case c : {Case{3, 1}, Case{4, 2}}) {
        Grid(c.n, c.n);
        Start();
        BeatReset();
        auto targets = Targets();
        ASSERT_EQ(targets.size(), 1u) << c.n;
        EXPECT_EQ(targets[0]->target().value, Target(BeatTime(2, 1, 1), c.centre, c.centre));
        EXPECT_EQ(targets[0]->target().value.NoteName(), "tom_low");
        EXPECT_TRUE(targets[0]->isUnscheduledTarget());
        EXPECT_TRUE(Cell(c.centre, c.centre)->isNextTargetRequested());
        targets[0]->Destroy();
        Cell(c.centre, c.centre)->isNextTargetRequested(false);
    }
}

TEST_F(Tutorial, ANewAttemptClearsThePreviousOne) {
    Start();
    // This target sits on the cell itself. The cell must end up without one while one target still
    // exists, so the new attempt's target is on another entity.
    Cell(1, 1)->AddTarget(Target(BeatTime(2, 1, 1), 1, 1));
    Cell(1, 1)->isTutorialPlayed(true);
    game.isResettingTutorial(true);
    BeatReset();
    EXPECT_FALSE(Cell(1, 1)->hasTarget());
    EXPECT_FALSE(Cell(1, 1)->isTutorialPlayed());
    EXPECT_FALSE(game.isResettingTutorial());
    EXPECT_EQ(Targets().size(), 1u) << "only the new, unscheduled target";
}

TEST_F(Tutorial, TheTargetsColourIsNeverTheLastOne) {
    random.Seed(3);
    Start();
    const auto& colors = records.tile.fillColors;
    for (int i = 0; i < 60; ++i) {
        BeatReset();
        const Engine::Color drawn = Targets().at(0)->targetColor().color;
        EXPECT_NE(drawn, colors.back());
        // The search stops short of the last colour and returns end() - 1 when nothing matches, so
        // a different result means the colour is one of the allowed ones.
        EXPECT_NE(std::find(colors.begin(), colors.end() - 1, drawn), colors.end() - 1);
    }
}

TEST_F(Tutorial, WithoutACentreTileNothingIsPlacedAndTheErrorIsLogged) {
    Cell(1, 1)->Destroy();
    Start();
    Engine::LogCapture log;
    BeatReset();
    EXPECT_TRUE(Targets().empty());
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{
                  "ScheduleNextTutorialTargetSystem couldn't find centre grid position."});
}

TEST_F(Tutorial, ThreeGoodTapsInAnyMixFinishAtTheResetAfterTheThird) {
    Start();
    BeatReset();
    // Only the good results raise the count, at places 1, 3 and 6, while each result of whatever
    // kind queues one wait and one reset. The level is still unfinished after the third good tap
    // and its wait; the beat reset that follows finishes it.
    void (*const results[])(GameEntity*) = {Good, Wrong, Good, Expired, Wrong, Good};
    const int expected[] = {1, 1, 2, 2, 2, 3};
    int i = 0;
    for (auto mark : results) {
        Result(mark);
        EXPECT_EQ(Taps(), expected[i++]);
        ASSERT_EQ(PendingWaits().size(), 1u);
        EXPECT_FLOAT_EQ(PendingWaits()[0]->wait().secondsRemaining, 1.0f);
        EXPECT_TRUE(game.isResettingTutorial());
        FinishWaits();
        auto resets = contexts.command.GetGroup(CommandMatcher::ResetBeatTime()).GetEntities();
        ASSERT_FALSE(resets.empty());
        // Start asked for a reset too, at bar 0, so the last request is the one to read.
        EXPECT_EQ(resets[resets.size() - 1]->resetBeatTime().value, BeatTime(1, 1, 1));
        EXPECT_FALSE(game.isLevelFinished());
        BeatReset();
    }
    EXPECT_TRUE(game.isLevelFinished());
    EXPECT_TRUE(Targets().empty());
}

TEST_F(Tutorial, AResultWhileTheResetIsPendingIsIgnored) {
    Start();
    BeatReset();
    Result(Good);
    // The first result's wait has not been finished, so this good tap adds neither to the count
    // nor to the waits.
    Result(Good);
    EXPECT_EQ(Taps(), 1);
    EXPECT_EQ(PendingWaits().size(), 1u);
}

TEST_F(Tutorial, OnlyTheFirstResultOfAFrameCounts) {
    Start();
    BeatReset();
    // Both marks are set before a single tick. The failure on the other cell is the one taken, so
    // the success is not counted.
    Cell(0, 0)->isTapFailed(true);
    Good(Cell(1, 1));
    Tick(result);
    EXPECT_EQ(Taps(), 0);
    EXPECT_EQ(PendingWaits().size(), 1u);
}

TEST_F(Tutorial, NoTapsRequiredFinishesAtTheResetAfterPlay) {
    // With 0 required, the count of 0 is already enough at the first beat reset, so no target is
    // placed.
    tutorialConfig.nTapsRequired = 0;
    Start();
    BeatReset();
    EXPECT_TRUE(game.isLevelFinished());
    EXPECT_TRUE(Targets().empty());
}

TEST_F(Tutorial, OutsideTheTutorialNothingHappens) {
    Start();
    // Switched off only after Start, so both later systems face a tutorial that had begun.
    game.isTutorial(false);
    BeatReset();
    EXPECT_TRUE(Targets().empty());
    Result(Good);
    EXPECT_TRUE(PendingWaits().empty());
}

TEST_F(Tutorial, EndsWhenTheLevelFinishedMenusAreShown) {
    Start();
    contexts.signal.CreateEntity()->isShowLevelFinishedMenu(true);
    Tick(disable);
    EXPECT_FALSE(game.isTutorial());
    EXPECT_EQ(game.GetGroup(GameMatcher::TutorialStatus()).count(), 0);
}

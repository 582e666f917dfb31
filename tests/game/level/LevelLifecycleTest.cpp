/*
 * Follows a level from the request to play it through loading, finishing, losing, continuing and
 * restarting. Requests are command entities and events are signal entities; each test creates
 * them, ticks one system by hand and reads the outcome from the contexts. The systems do not run
 * as a chain here: a request only leaves a beat time reset pending, and the test itself raises the
 * signal that the reset happened before it ticks the loader.
 */
#include <gtest/gtest.h>

#include <limits>

#include "../support/Fixture.h"
#include "game/level/CheckLevelFinishedSystem.h"
#include "game/level/GameOverSystem.h"
#include "game/level/LoadLevelSystem.h"
#include "game/level/LoadNextLevelSystem.h"
#include "game/level/RestartLevelSystem.h"
#include "game/level/ResumeLevelSystem.h"

using namespace TestSupport;

namespace {

class Lifecycle : public GameFixture, public ::testing::Test {
protected:
    Lifecycle() {
        std::unordered_map<std::string, Level> lookup;
        std::vector<std::string> names;
        for (int i = 0; i < 4; ++i) {
            std::string name = "level" + std::to_string(i);
            // Eight bars each, with a single target, named level0 to level3 in manifest order.
            lookup.emplace(name, Level(name, 8, 3, 3, {Target({1, 1, 1}, 0, 0)}));
            names.push_back(name);
        }
        game.SetLoadedLevels(lookup, names);
        game.ReplaceBeatTime(BeatTime(1, 1, 1));
        menu = game.CreateEntity();
        // No view is needed: the tests read only the ViewEnabled component. Both menus start
        // enabled so that hiding them is a visible change.
        menu->AddNextLevelMenu(nullptr);
        menu->AddViewEnabled(true);
        gameOverMenu = game.CreateEntity();
        gameOverMenu->AddGameOverMenu(nullptr);
        gameOverMenu->AddViewEnabled(true);
    }

    LoadNextLevelSystem loadNext{contexts};
    RestartLevelSystem restart{contexts};
    ResumeLevelSystem resume{contexts};
    LoadLevelSystem load{contexts};  // sets CurrentLevel 0
    CheckLevelFinishedSystem checkFinished{contexts};
    GameOverSystem gameOver{contexts};
    GameEntity* menu;
    GameEntity* gameOverMenu;

    // Takes the flag's setter as a member pointer and raises it on a new command entity, so two
    // calls make two requests.
    void Request(void (CommandEntity::*flag)(bool)) {
        (contexts.command.CreateEntity()->*flag)(true);
    }
    void BeatReset() { contexts.signal.CreateEntity()->isBeatTimeWasReset(true); }
    // Returns the values and not just a count, so comparing with a one-element list also proves
    // that no second reset was asked for.
    std::vector<BeatTime> PendingResets() {
        std::vector<BeatTime> out;
        for (auto* e : contexts.command.GetGroup(CommandMatcher::ResetBeatTime()).GetEntities()) {
            out.push_back(e->resetBeatTime().value);
        }
        return out;
    }
    int Count(const Engine::Matcher& m) { return contexts.command.GetGroup(m).count(); }
};

}  // namespace

TEST_F(Lifecycle, NextLevelAdvancesTheNumberAndAsksForResetsAtTheNextBar) {
    game.ReplaceCurrentLevel(1);
    Request(&CommandEntity::isLoadNextLevel);
    Tick(loadNext);
    EXPECT_EQ(game.currentLevel().number, 2);
    // Bar 0 is the count-in before bar 1, so the level starts with a bar of lead.
    EXPECT_EQ(PendingResets(), std::vector<BeatTime>{BeatTime(0, 1, 1)});
    EXPECT_EQ(Count(CommandMatcher::ResetScore()), 1);
    EXPECT_EQ(Count(CommandMatcher::LoadNextLevel()), 0) << "the request was consumed";
    EXPECT_FALSE(menu->viewEnabled().isEnabled);
    EXPECT_EQ(contexts.signal.GetGroup(SignalMatcher::LoadNextLevel()).count(), 1);
}

// Number 3 gives index 1, hence level1. Number 6 gives index 4, past the last entry, and plays
// level3; number 0 gives -2 and plays level0.
TEST_F(Lifecycle, ALevelNumberPlaysTheManifestEntryTwoBelowItClamped) {
    struct Case {
        int number;
        const char* plays;
    };
    const Case cases[] = {
        {2, "level0"}, {3, "level1"}, {5, "level3"}, {6, "level3"}, {0, "level0"}};
    for (const auto& c : cases) {
        game.ReplaceCurrentLevel(c.number);
        // The loader acts on this signal, so each case raises its own.
        BeatReset();
        Tick(load);
        ASSERT_TRUE(game.currentLevelEntity()->hasLevel()) << c.number;
        EXPECT_EQ(game.currentLevelEntity()->level().value.Name(), c.plays) << c.number;
    }
}

TEST_F(Lifecycle, LoadingClearsTheEndStatesButNotInTheTutorial) {
    game.ReplaceCurrentLevel(2);
    game.ReplaceGameOver(BeatTime(3, 1, 1));
    game.isLevelFinished(true);
    game.isTutorial(true);
    BeatReset();
    Tick(load);
    EXPECT_FALSE(game.currentLevelEntity()->hasLevel()) << "the tutorial has no level file";
    EXPECT_TRUE(game.hasGameOver());

    game.isTutorial(false);
    BeatReset();
    Tick(load);
    EXPECT_TRUE(game.currentLevelEntity()->hasLevel());
    EXPECT_FALSE(game.hasGameOver());
    EXPECT_FALSE(game.isLevelFinished());
    // One signal after two ticks: the load in the tutorial announced nothing.
    EXPECT_EQ(contexts.signal.GetGroup(SignalMatcher::LevelLoaded()).count(), 1);
}

TEST_F(Lifecycle, AnEightBarLevelFinishesAtTheFirstStepOfBarNine) {
    game.ReplaceCurrentLevel(2);
    BeatReset();
    Tick(load);
    // The last step of the level: a bar has four counts and a count four sixteenths.
    game.ReplaceBeatTime(BeatTime(8, 4, 4));
    Tick(checkFinished);
    EXPECT_FALSE(game.isLevelFinished());
    game.ReplaceBeatTime(BeatTime(9, 1, 1));
    Tick(checkFinished);
    EXPECT_TRUE(game.isLevelFinished());
    // Finishing also takes the level off the entity, so code that runs later must not expect one
    // there.
    EXPECT_FALSE(game.currentLevelEntity()->hasLevel());
}

TEST_F(Lifecycle, NoFinishDuringGameOver) {
    game.ReplaceCurrentLevel(2);
    BeatReset();
    Tick(load);
    game.ReplaceGameOver(BeatTime(8, 1, 1));
    // The same position that finishes the level in the test above; only the game over differs.
    game.ReplaceBeatTime(BeatTime(9, 1, 1));
    Tick(checkFinished);
    EXPECT_FALSE(game.isLevelFinished());
}

TEST_F(Lifecycle, AFailedTapEndsTheLevelAtTheCurrentPositionAndEmptiesTheFills) {
    GameEntity* tile = game.CreateEntity();
    // Any index other than 0 would do: it shows that the fill is emptied.
    tile->AddTileFill(4);
    tile->AddRequestTapSuccessEffect(Engine::Color(1, 0, 0, 1));
    game.ReplaceBeatTime(BeatTime(7, 3, 2));
    tile->isTapFailed(true);
    Tick(gameOver);
    ASSERT_TRUE(game.hasGameOver());
    EXPECT_EQ(game.gameOver().time, BeatTime(7, 3, 2));
    EXPECT_EQ(tile->tileFill().index, 0);
    EXPECT_FALSE(tile->hasRequestTapSuccessEffect());
}

TEST_F(Lifecycle, NoGameOverInTheTutorialNorForALevelThatHasFinished) {
    // A level finishes before the frame's verdicts are judged: one that comes in that frame
    // (a target due just before the end, a last tap) is too late to lose it.
    using State = void (GameContext::*)(bool);
    using Verdict = void (GameEntity::*)(bool);
    // The getters share their names with the setters, so the casts pick the overload that takes a
    // bool. The two loops cover all four pairs of state and verdict.
    for (State state : {State(&GameContext::isTutorial), State(&GameContext::isLevelFinished)}) {
        for (Verdict verdict :
             {Verdict(&GameEntity::isTargetExpired), Verdict(&GameEntity::isTapFailed)}) {
            (game.*state)(true);
            GameEntity* tile = game.CreateEntity();
            tile->AddTileFill(3);
            (tile->*verdict)(true);
            Tick(gameOver);
            EXPECT_FALSE(game.hasGameOver());
            EXPECT_EQ(tile->tileFill().index, 3);
            // Removes the judged tile and, with the next line, the state, so that each pair is
            // tested alone.
            tile->Destroy();
            (game.*state)(false);
        }
    }
}

TEST_F(Lifecycle, ContinueRebuildsFromTheFailedBarAndRestartFromTheFirst) {
    game.ReplaceGameOver(BeatTime(7, 3, 2));
    Request(&CommandEntity::isResumeLevel);
    Tick(resume);
    // The position within the bar is dropped: a loss at 7.3.2 resumes at 7.1.1. The reset goes one
    // bar further back, to bar 6, which gives a bar of lead.
    EXPECT_EQ(game.resumingLevel().resumeTime, BeatTime(7, 1, 1));
    EXPECT_EQ(PendingResets(), std::vector<BeatTime>{BeatTime(6, 1, 1)});
    EXPECT_EQ(Count(CommandMatcher::ResetScore()), 0) << "continuing keeps the score";
    EXPECT_FALSE(gameOverMenu->viewEnabled().isEnabled);

    // Shown again, since continuing hid it and the last check needs a change to see.
    gameOverMenu->ReplaceViewEnabled(true);
    // Clears the reset left by continuing, which would otherwise be listed beside the one from
    // restarting.
    for (auto* e : contexts.command.GetEntities()) {
        e->Destroy();
    }
    Request(&CommandEntity::isRestartLevel);
    Tick(restart);
    EXPECT_EQ(PendingResets(), std::vector<BeatTime>{BeatTime(0, 1, 1)});
    EXPECT_EQ(Count(CommandMatcher::ResetScore()), 1);
    EXPECT_EQ(Count(CommandMatcher::RestartLevel()), 0);
    EXPECT_FALSE(gameOverMenu->viewEnabled().isEnabled);
}

// Advancing adds 1 and loading subtracts 2, and either could pass the end of int32_t, where signed
// overflow is undefined. The highest number therefore stays where it is, while the lowest moves to
// kMin + 1, from which taking 2 must still end at the first entry.
TEST_F(Lifecycle, SavedLevelNumbersAtTheEndsOfTheRangeNeverOverflow) {
    struct Case {
        int32_t saved;      // the finished level restored from the save
        int32_t next;       // the number the start button asks for
        const char* plays;  // the manifest entry it plays
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    const Case cases[] = {
        {kMax, kMax, "level3"},
        {kMax - 1, kMax, "level3"},
        {kMin, kMin + 1, "level0"},
        {-1, 0, "level0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        game.ReplaceCurrentLevel(c.saved);
        Request(&CommandEntity::isLoadNextLevel);
        Tick(loadNext);
        EXPECT_EQ(game.currentLevel().number, c.next);
        BeatReset();
        Tick(load);
        ASSERT_TRUE(game.currentLevelEntity()->hasLevel());
        EXPECT_EQ(game.currentLevelEntity()->level().value.Name(), c.plays);
    }
}

/*
 * Checks which analytics events the game state leads to, and in what order. Most tests set
 * components or create signal and action entities, run the tracking feature once for each
 * simulated frame, and compare everything captured so far with a full list. The tutorial's tap
 * counts live in a component on the game context between runs. Pausing takes another path: a scene
 * behaviour reads the same counts and reports through the scene's services, not through the
 * feature.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/Fixture.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Analytics.h"
#include "game/assembly/GameSystems.h"
#include "game/tracking/ApplicationPauseTrackingSender.h"

using namespace TestSupport;
using Json = nlohmann::ordered_json;

namespace {

// The analytics feature as the pipeline runs it, with its reports captured.
class Tracking : public GameFixture, public ::testing::Test {
protected:
    // One call stands for one frame. Changes made between two calls are seen together by the
    // second.
    void Run() { tracking.Execute(); }
    // The JSON type keeps its keys in insertion order and compares them in that order, so these
    // helpers must list the keys as the reports do.
    static Json Started(const char* level) {
        return Json{{"event", "game_started"}, {"level", level}};
    }
    static Json Finished(const char* level, bool didWin, int score) {
        return Json{
            {"event", "game_finished"}, {"level", level}, {"didWin", didWin}, {"score", score}};
    }
    static Json Custom(const std::string& name) {
        return Json{{"event", "custom"}, {"name", name}};
    }

    // Declared before the feature, which is built with it and writes its events into it.
    Engine::AnalyticsCapture capture;
    TrackingSystems tracking{contexts, capture};
};

}  // namespace

TEST_F(Tracking, ALevelReportsItsStartAndItsOutcomeWithTheScore) {
    game.ReplaceCurrentLevel(4);
    game.ReplaceScore(1250);
    // The signal entity is not removed by the test, yet the later runs add no second start.
    contexts.signal.CreateEntity()->isLevelLoaded(true);
    Run();
    game.ReplaceGameOver(BeatTime(5, 2, 1));
    Run();
    // Taken away before the level is finished, so the last run sees a win alone. The same level
    // and score are then reported with didWin true.
    game.RemoveGameOver();
    game.isLevelFinished(true);
    Run();
    EXPECT_EQ(capture.events(), (std::vector<Json>{Started("4"), Finished("4", false, 1250),
                                                   Finished("4", true, 1250)}));
}

TEST_F(Tracking, WithoutALevelNumberTheLevelIsZero) {
    game.ReplaceScore(0);
    contexts.signal.CreateEntity()->isLevelLoaded(true);
    Run();
    game.ReplaceGameOver(BeatTime(1, 1, 1));
    Run();
    EXPECT_EQ(capture.events(), (std::vector<Json>{Started("0"), Finished("0", false, 0)}));
}

TEST_F(Tracking, TheTutorialCountsItsTapsAndReportsTheFailuresAtItsEnd) {
    game.isTutorial(true);
    game.ReplaceScore(0);
    game.ReplaceCurrentLevel(1);
    // This signal both reports the start, with no level-loaded signal needed, and creates the tap
    // counts.
    contexts.signal.CreateEntity()->isStartTutorial(true);
    Run();
    ASSERT_TRUE(game.hasTutorialStats());

    GameEntity* tile = game.CreateEntity();
    for (int i = 0; i < 3; ++i) {
        tile->isTapFailed(true);
        Run();
        // Clearing the flag makes the next round a new failure. Three rounds on one tile therefore
        // count as three.
        tile->isTapFailed(false);
    }
    tile->AddTapSuccess(0.0f, Engine::Color(1, 0, 0, 1));
    GameEntity* other = game.CreateEntity();
    other->AddTapSuccess(0.01f, Engine::Color(1, 0, 0, 1));
    Run();
    EXPECT_EQ(game.tutorialStats().tapSuccessCount, 2) << "every tap of a frame counts";
    EXPECT_EQ(game.tutorialStats().tapFailCount, 3);

    // The finish reports the ordinary outcome first and the tutorial's failures after it, then
    // drops the counts. The two successes appear in no event.
    game.isLevelFinished(true);
    Run();
    EXPECT_EQ(capture.events(), (std::vector<Json>{Started("1"), Finished("1", true, 0),
                                                   Custom("Tutorial:Finished:TapFailCount:3")}));
    EXPECT_FALSE(game.hasTutorialStats());
}

// With no counts present, a failed tap must not create them, and the finish must not add a
// tutorial event.
TEST_F(Tracking, TapsOutsideTheTutorialAreNotCounted) {
    game.CreateEntity()->isTapFailed(true);
    Run();
    EXPECT_FALSE(game.hasTutorialStats());
    game.isLevelFinished(true);
    game.ReplaceScore(10);
    Run();
    EXPECT_EQ(capture.events().size(), 1u) << "only the level's own report";
}

TEST_F(Tracking, TheWorldMenuAndNewWorldsAreReported) {
    // All five are handled in a single run. The two selected worlds each get their own event, in
    // the order they were created.
    contexts.action.CreateEntity()->isClickWorldButton(true);
    contexts.signal.CreateEntity()->AddSelectWorld("Reef");
    contexts.signal.CreateEntity()->AddSelectWorld("Ember");
    contexts.action.CreateEntity()->AddClickClaimUnlockedWorld("Aurora");
    contexts.action.CreateEntity()->AddClickSkipUnlockedWorld("Dune");
    Run();
    EXPECT_EQ(capture.events(),
              (std::vector<Json>{Custom("WorldMenu:Enter"), Custom("WorldMenu:SelectWorld:Reef"),
                                 Custom("WorldMenu:SelectWorld:Ember"),
                                 Custom("UnlockedNewWorld:Claim:Aurora"),
                                 Custom("UnlockedNewWorld:Skip:Dune")}));
}

TEST_F(Tracking, LeavingAndComingBackDuringTheTutorialIsReported) {
    // Declared before the scene, which uses these services until it is destroyed. The sender's
    // events land here and not in the fixture's capture.
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    scene.Load([&] {
        scene.CreateObject("Pause Tracking").AddBehaviour<ApplicationPauseTrackingSender>(contexts);
    });
    scene.BroadcastApplicationPause(true);
    EXPECT_TRUE(services.analyticsEvents.events().empty()) << "outside the tutorial";

    // The presence of the counts is what turns the reports on; the tutorial flag is not set in
    // this test. With both counts at zero, leaving and returning each add a ZeroTaps event.
    game.ReplaceTutorialStats(0, 0);
    scene.BroadcastApplicationPause(true);
    scene.BroadcastApplicationPause(false);
    // With 2 successes and 1 failure the ZeroTaps events drop out: two events for leaving and one
    // for returning.
    game.ReplaceTutorialStats(2, 1);
    scene.BroadcastApplicationPause(true);
    scene.BroadcastApplicationPause(false);
    EXPECT_EQ(services.analyticsEvents.events(),
              (std::vector<Json>{
                  Custom("Tutorial:Quit:TapSuccessCount:0"), Custom("Tutorial:Quit:TapFailCount:0"),
                  Custom("Tutorial:Quit:ZeroTaps"), Custom("Tutorial:Resume"),
                  Custom("Tutorial:Resume:ZeroTaps"), Custom("Tutorial:Quit:TapSuccessCount:2"),
                  Custom("Tutorial:Quit:TapFailCount:1"), Custom("Tutorial:Resume")}));
}

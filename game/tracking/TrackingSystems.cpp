/*
 * Turns game events into analytics: reactive systems wait for signals, actions or game state,
 * build a level name, score or event text, and hand it to a TrackingService, which forwards it to
 * the sink. The tutorial's tap counts are shared state in the game context: they are set to zero
 * when a tutorial starts, raised by tap results, and removed once the level finish has been
 * reported. The pause sender reads the same counts and stays silent when there are none.
 */
#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "engine/storage/Analytics.h"
#include "game/tracking/ApplicationPauseTrackingSender.h"
#include "game/tracking/EnterWorldMenuTrackingSystem.h"
#include "game/tracking/GameOverTrackingSystem.h"
#include "game/tracking/LevelFinishedTrackingSystem.h"
#include "game/tracking/LevelLoadedTrackingSystem.h"
#include "game/tracking/SelectWorldTrackingSystem.h"
#include "game/tracking/StartTutorialTrackingSystem.h"
#include "game/tracking/TrackingService.h"
#include "game/tracking/TutorialFinishedStatsTrackingSystem.h"
#include "game/tracking/UnlockedWorldTrackingSystem.h"
#include "game/tracking/UpdateTutorialStatsSystem.h"

namespace Brindlewood::Tessellon {

namespace {

// The level's number is its analytics name, so level 12 is sent as "12". The fallback stands in
// when no level is current, which keeps callers from reading a component that is absent.
std::string LevelName(const GameContext& game, int32_t fallback) {
    return std::to_string(game.hasCurrentLevel() ? game.currentLevel().number : fallback);
}

// A game without a score component reports 0 rather than failing.
int32_t CurrentScore(const GameContext& game) {
    return game.hasScore() ? game.score().value : 0;
}

}  // namespace

void TrackingService::OnGameStarted(std::string_view levelName) const {
    Engine::Analytics::GameStarted(_sink, levelName);
}

void TrackingService::OnGameFinished(std::string_view levelName, bool didWin,
                                     int32_t score) const {
    Engine::Analytics::GameFinished(_sink, levelName, didWin, score);
}

void TrackingService::TrackCustomEvent(std::string_view eventName) const {
    Engine::Analytics::CustomEvent(_sink, eventName);
}

StartTutorialTrackingSystem::StartTutorialTrackingSystem(Contexts& contexts,
                                                        Engine::IAnalyticsSink& analytics)
    : ReactiveSystem(contexts.signal, SignalMatcher::StartTutorial()), _game(contexts.game),
      _tracking(analytics) {}

void StartTutorialTrackingSystem::Execute(std::vector<SignalEntity*>&) {
    // With no current level the tutorial's start goes out under the name "1", whereas a loaded
    // level falls back to "0".
    _tracking.OnGameStarted(LevelName(_game, 1));
    // Zeroing here drops the counts of an abandoned earlier tutorial. It also makes the stats
    // exist from the start, so a pause before the first tap can still be reported.
    _game.ReplaceTutorialStats(0, 0);
}

LevelLoadedTrackingSystem::LevelLoadedTrackingSystem(Contexts& contexts,
                                                    Engine::IAnalyticsSink& analytics)
    : ReactiveSystem(contexts.signal, SignalMatcher::LevelLoaded()), _game(contexts.game),
      _tracking(analytics) {}

void LevelLoadedTrackingSystem::Execute(std::vector<SignalEntity*>&) {
    _tracking.OnGameStarted(LevelName(_game, 0));
}

LevelFinishedTrackingSystem::LevelFinishedTrackingSystem(Contexts& contexts,
                                                        Engine::IAnalyticsSink& analytics)
    : ReactiveSystem(contexts.game, GameMatcher::LevelFinished()), _game(contexts.game),
      _tracking(analytics) {}

void LevelFinishedTrackingSystem::Execute(std::vector<GameEntity*>&) {
    // Reaching the finished state counts as a win; the game-over system sends the same event with
    // false. The score is read when this system runs, so it must still be in the context then.
    _tracking.OnGameFinished(LevelName(_game, 0), true, CurrentScore(_game));
}

GameOverTrackingSystem::GameOverTrackingSystem(Contexts& contexts,
                                              Engine::IAnalyticsSink& analytics)
    : ReactiveSystem(contexts.game, GameMatcher::GameOver()), _game(contexts.game),
      _tracking(analytics) {}

void GameOverTrackingSystem::Execute(std::vector<GameEntity*>&) {
    _tracking.OnGameFinished(LevelName(_game, 0), false, CurrentScore(_game));
}

UpdateTutorialStatsSystem::UpdateTutorialStatsSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::TapSuccess(), GameMatcher::TapFailed()})),
      _game(contexts.game) {}

// Tap results also occur in ordinary levels, so everything outside tutorial mode is dropped here.
// In tutorial mode, missing stats count as 0 and 0 and are created by the first result.
void UpdateTutorialStatsSystem::Execute(std::vector<GameEntity*>& entities) {
    if (!_game.isTutorial()) {
        return;
    }
    for (GameEntity* e : entities) {
        // Both totals are read again for each entity because the previous pass may have replaced
        // them. From 2 good and 1 wrong, a batch of one good and one wrong tap gives 3 and 1, then
        // 3 and 2.
        const int32_t success =
            _game.hasTutorialStats() ? _game.tutorialStats().tapSuccessCount : 0;
        const int32_t fail = _game.hasTutorialStats() ? _game.tutorialStats().tapFailCount : 0;
        // An entity carrying both results counts as a good tap only.
        if (e->hasTapSuccess()) {
            _game.ReplaceTutorialStats(success + 1, fail);
        } else if (e->isTapFailed()) {
            _game.ReplaceTutorialStats(success, fail + 1);
        }
    }
}

TutorialFinishedStatsTrackingSystem::TutorialFinishedStatsTrackingSystem(Contexts& contexts,
                                                                        Engine::IAnalyticsSink& analytics)
    : ReactiveSystem(contexts.game, GameMatcher::LevelFinished()), _game(contexts.game),
      _tracking(analytics) {}

// Every finished level triggers this, not just the tutorial; the presence of the stats is what
// tells the two apart.
void TutorialFinishedStatsTrackingSystem::Execute(std::vector<GameEntity*>&) {
    if (!_game.hasTutorialStats()) {
        return;
    }
    // The count is part of the event name itself, so 4 wrong taps end the name in ":4".
    _tracking.TrackCustomEvent("Tutorial:Finished:TapFailCount:" +
                                      std::to_string(_game.tutorialStats().tapFailCount));
    // Removal has to follow the report, which reads the stats. Afterwards later level finishes and
    // pauses send no tutorial events until stats exist again.
    _game.RemoveTutorialStats();
}

EnterWorldMenuTrackingSystem::EnterWorldMenuTrackingSystem(Contexts& contexts,
                                                          Engine::IAnalyticsSink& analytics)
    : ReactiveSystem(contexts.action, ActionMatcher::ClickWorldButton()),
      _tracking(analytics) {}

void EnterWorldMenuTrackingSystem::Execute(std::vector<ActionEntity*>&) {
    _tracking.TrackCustomEvent("WorldMenu:Enter");
}

SelectWorldTrackingSystem::SelectWorldTrackingSystem(Contexts& contexts,
                                                    Engine::IAnalyticsSink& analytics)
    : ReactiveSystem(contexts.signal, SignalMatcher::SelectWorld()),
      _tracking(analytics) {}

void SelectWorldTrackingSystem::Execute(std::vector<SignalEntity*>& entities) {
    for (SignalEntity* e : entities) {
        // Each selection in the batch gets its own event, with the world's name as the last part.
        _tracking.TrackCustomEvent("WorldMenu:SelectWorld:" + e->selectWorld().worldName);
    }
}

UnlockedWorldTrackingSystem::UnlockedWorldTrackingSystem(Contexts& contexts,
                                                        Engine::IAnalyticsSink& analytics)
    : ReactiveSystem(contexts.action,
                     ActionMatcher::AnyOf({ActionMatcher::ClickClaimUnlockedWorld(),
                                           ActionMatcher::ClickSkipUnlockedWorld()})),
      _tracking(analytics) {}

void UnlockedWorldTrackingSystem::Execute(std::vector<ActionEntity*>& entities) {
    for (ActionEntity* e : entities) {
        // The filter admits only claims and skips, so without a claim the skip component must be
        // there to read. An entity with both is reported as a claim.
        if (e->hasClickClaimUnlockedWorld()) {
            _tracking.TrackCustomEvent("UnlockedNewWorld:Claim:" +
                                              e->clickClaimUnlockedWorld().worldName);
        } else {
            _tracking.TrackCustomEvent("UnlockedNewWorld:Skip:" +
                                              e->clickSkipUnlockedWorld().worldName);
        }
    }
}

// Handles both leaving and returning, and leaves the counts as they are, so a player who pauses
// twice sends the running totals twice.
void ApplicationPauseTrackingSender::OnApplicationPause(bool paused) {
    const GameContext& game = _contexts.game;
    if (!game.hasTutorialStats()) {
        return;
    }
    // The service is built for this one call from the scene's analytics sink, after the check that
    // there is something to report.
    const TrackingService tracking(scene().services().analytics);
    const int32_t success = game.tutorialStats().tapSuccessCount;
    const int32_t fail = game.tutorialStats().tapFailCount;
    // True only when the player has not tapped at all: 0 good and 3 wrong sends the two counts on
    // a pause, but no ZeroTaps event.
    const bool zeroTaps = success == 0 && fail == 0;
    if (paused) {
        tracking.TrackCustomEvent("Tutorial:Quit:TapSuccessCount:" +
                                          std::to_string(success));
        tracking.TrackCustomEvent("Tutorial:Quit:TapFailCount:" + std::to_string(fail));
        if (zeroTaps) {
            tracking.TrackCustomEvent("Tutorial:Quit:ZeroTaps");
        }
    } else {
        tracking.TrackCustomEvent("Tutorial:Resume");
        if (zeroTaps) {
            tracking.TrackCustomEvent("Tutorial:Resume:ZeroTaps");
        }
    }
}

}  // namespace Brindlewood::Tessellon

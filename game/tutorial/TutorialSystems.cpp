/*
 * Runs the tutorial as a loop of attempts driven by beat resets. Starting it sets the good-tap
 * count to 0 and requests the first reset; each reset then clears the old target and either
 * finishes the level or places a new target. A tap result or an expired target updates the count
 * and requests the next reset after a delay, while the resetting flag blocks further results.
 * Alongside this, the hint is fired once per target, and tutorial mode ends when the
 * level-finished menu is shown.
 */
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/config/Configs.h"
#include "game/time/BeatUtils.h"
#include "game/tutorial/DisableTutorialSystem.h"
#include "game/tutorial/PlayTapTutorialSystem.h"
#include "game/tutorial/ScheduleNextTutorialTargetSystem.h"
#include "game/tutorial/StartTutorialSystem.h"
#include "game/tutorial/TapTutorialView.h"
#include "game/tutorial/TutorialConstants.h"
#include "game/tutorial/TutorialTapResultSystem.h"

namespace Brindlewood::Tessellon {

StartTutorialSystem::StartTutorialSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::StartTutorial()), _contexts(contexts) {}

void StartTutorialSystem::Execute(std::vector<CommandEntity*>& entities) {
    Engine::DestroyEntities(entities);
    GameContext& game = _contexts.game;
    // The start button only asks in tutorial mode; a request from elsewhere turns it on.
    game.isTutorial(true);
    // The status sits on the entity that carries the tutorial flag, so the flag has to be set
    // first. Its presence also tells the scheduling system that play has begun.
    game.tutorialEntity()->ReplaceTutorialStatus(0);
    _contexts.command.CreateEntity()->AddResetBeatTime(TutorialConstants::StartResetTime);
    // The tutorial start tracking system reacts to this signal.
    _contexts.signal.CreateEntity()->isStartTutorial(true);
}

ScheduleNextTutorialTargetSystem::ScheduleNextTutorialTargetSystem(Contexts& contexts,
                                                                   Engine::Random& random)
    : ReactiveSystem(contexts.signal, SignalMatcher::BeatTimeWasReset()),
      _game(contexts.game),
      _random(random),
      _targets(contexts.game.GetGroup(GameMatcher::Target())),
      _played(contexts.game.GetGroup(GameMatcher::TutorialPlayed())),
      _gridPositions(contexts.game.GetGroup(GameMatcher::GridPosition())) {}

void ScheduleNextTutorialTargetSystem::Execute(std::vector<SignalEntity*>&) {
    GameEntity* tutorial = _game.tutorialEntity();
    // Before Play there is no attempt to set up.
    if (tutorial == nullptr || !tutorial->hasTutorialStatus()) {
        return;
    }
    // The entities are copied to a buffer first because removing the component changes which
    // entities belong to the group being walked.
    _targets.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        e->RemoveTarget();
    }
    _played.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        e->isTutorialPlayed(false);
    }
    // Tap results count again from here on. This comes before the early returns below, so the flag
    // is cleared whichever way the attempt goes on.
    _game.isResettingTutorial(false);

    // Enough good taps end the tutorial only at the next reset, not at the tap itself. If 3 are
    // required, the third raises the count to 3, and the reset that follows finishes the level
    // instead of placing a target.
    if (tutorial->tutorialStatus().nTaps >= _game.tutorialConfig().value->nTapsRequired) {
        _game.isLevelFinished(true);
        return;
    }
    GameEntity* centre = nullptr;
    if (!TryGetCentreGridPositionEntity(centre)) {
        Engine::Log::Error("ScheduleNextTutorialTargetSystem couldn't find centre grid position.");
        return;
    }
    ScheduleTutorialTarget(centre);
}

bool ScheduleNextTutorialTargetSystem::TryGetCentreGridPositionEntity(GameEntity*& entity) {
    const auto& grid = _game.gridConfig();
    // Integer division picks the middle: a width of 5 gives column 2, and a width of 4 also gives
    // column 2. When no tile matches, the caller's pointer is left unchanged.
    const int32_t x = grid.nX / 2;
    const int32_t y = grid.nY / 2;
    for (GameEntity* e : _gridPositions) {
        if (e->gridPosition().x == x && e->gridPosition().y == y) {
            entity = e;
            return true;
        }
    }
    return false;
}

void ScheduleNextTutorialTargetSystem::ScheduleTutorialTarget(GameEntity* gridPositionEntity) {
    const auto& cell = gridPositionEntity->gridPosition();
    GameEntity* target = _game.CreateEntity();
    // No note name is passed, so the target plays the default note.
    target->AddTarget(Target(TutorialConstants::TargetTime, cell.x, cell.y));
    target->AddTargetColor(GetRandomTargetColor());
    target->isUnscheduledTarget(true);
    gridPositionEntity->isNextTargetRequested(true);
}

Engine::Color ScheduleNextTutorialTargetSystem::GetRandomTargetColor() const {
    // As for level targets, the last configured colour is never drawn.
    const auto& colors = _game.tileConfig().value->fillColors;
    const int index = _random.Range(0, static_cast<int>(colors.size()) - 1);
    return colors.at(static_cast<size_t>(index));
}

TutorialTapResultSystem::TutorialTapResultSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::TapSuccess(), GameMatcher::TapFailed(),
                                         GameMatcher::TargetExpired()})),
      _contexts(contexts) {}

void TutorialTapResultSystem::Execute(std::vector<GameEntity*>& entities) {
    GameContext& game = _contexts.game;
    // One attempt yields one result: after the first, the flag set at the end of this method holds
    // until the beat reset has been handled.
    if (!game.isTutorial() || game.isResettingTutorial()) {
        return;
    }
    GameEntity* tutorial = game.tutorialEntity();
    // Only the first entity of the batch is judged, so a batch raises the count by one at most. A
    // wrong tap or an expired target leaves the count alone but still leads to a new attempt.
    if (entities.front()->hasTapSuccess()) {
        const int32_t taps = tutorial->hasTutorialStatus() ? tutorial->tutorialStatus().nTaps : 0;
        tutorial->ReplaceTutorialStatus(taps + 1);
    }
    CommandEntity* reset = _contexts.command.CreateEntity();
    // The command entity exists at once but gets its reset request only when the wait ends. The
    // callback holds a plain pointer to it, so the entity must live until then.
    reset->AddWait(game.tutorialConfig().value->resetBeatTimeDelay,
                   [reset] { reset->AddResetBeatTime(TutorialConstants::AttemptResetTime); });
    game.isResettingTutorial(true);
}

PlayTapTutorialSystem::PlayTapTutorialSystem(Contexts& contexts)
    : _game(contexts.game),
      _targets(contexts.game.GetGroup(GameMatcher::Target())),
      _views(contexts.game.GetGroup(GameMatcher::TapTutorialView())) {}

void PlayTapTutorialSystem::Execute() {
    if (!_game.isTutorial()) {
        return;
    }
    const double now = _game.realTime().time;
    const double reference = _game.beatReferenceTime().value;
    const int32_t bpm = _game.gameConfig().value->bpm;
    // The hint comes ahead of the moment by its own lead, so its touch lands on the beat.
    float lead = 0.0f;
    // The largest lead is used, so the view that needs the most time still starts early enough.
    // Without views the lead stays 0.
    _views.GetEntities(_viewBuffer);
    for (GameEntity* e : _viewBuffer) {
        lead = std::max(lead, e->tapTutorialView().value->hintLead());
    }
    _targets.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        if (e->isTutorialPlayed()) {
            continue;
        }
        // A target due at 4.0 s with a lead of 0.2 s fires on the first run at or after 3.8 s.
        // Comparing with >= means a late frame still fires it, and the played mark stops it from
        // firing again.
        if (now >= BeatUtils::GetTargetTime(e->target().value, reference, bpm) - lead) {
            PlayTutorial();
            e->isTutorialPlayed(true);
        }
    }
}

void PlayTapTutorialSystem::PlayTutorial() {
    // This refills the view buffer while Execute is still looping over the target buffer, so the
    // two must stay separate.
    _views.GetEntities(_viewBuffer);
    for (GameEntity* e : _viewBuffer) {
        e->tapTutorialView().value->Fire();
    }
}

DisableTutorialSystem::DisableTutorialSystem(Contexts& contexts)
    : ReactiveSystem(contexts.signal, SignalMatcher::ShowLevelFinishedMenu()),
      _game(contexts.game) {}

void DisableTutorialSystem::Execute(std::vector<SignalEntity*>&) {
    // Clearing the flag also stops the hint, the tap counting and the handling of results, which
    // all check it first.
    _game.isTutorial(false);
}

}  // namespace Brindlewood::Tessellon

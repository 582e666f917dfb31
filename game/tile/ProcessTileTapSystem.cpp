/*
 * Turns a touch on a tap-enabled tile into a verdict component. Hidden tiles get none, tiles
 * without a target fail at once, and the rest are judged by how far the target moment lies from
 * the frame's time span.
 */
#include "game/tile/ProcessTileTapSystem.h"

#include <cmath>

#include "game/config/Configs.h"
#include "game/time/JudgedMoment.h"

namespace Brindlewood::Tessellon {

ProcessTileTapSystem::ProcessTileTapSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::TouchDownHit(),
                                         GameMatcher::TileTapEnabled()})),
      _game(contexts.game) {}

void ProcessTileTapSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        ProcessEntity(e);
    }
}

void ProcessTileTapSystem::ProcessEntity(GameEntity* entity) {
    if (!entity->hasViewEnabled() || !entity->viewEnabled().isEnabled) {
        return;
    }
    if (!entity->hasTarget()) {
        OnFail(entity);
        return;
    }
    // Set before judging, so a hit and a miss both use the target up.
    entity->isFillFinished(true);
    const GameConfig& config = *_game.gameConfig().value;
    // The moment is taken relative to the frame's end in double precision, so that hours into
    // a run a tap is judged as exactly as in its first minute.
    const auto& clock = _game.realTime();
    const auto moment = static_cast<float>(JudgedMoment(_game, entity->target().value) - clock.time);
    // With a frame of 0.02 s the span is -0.02 to 0; a target at -0.05 gives 0.03, a late tap.
    float delta = GetBestDelta(-clock.deltaTime, 0.0f, moment);
    // The window is in milliseconds, the error in seconds; an error equal to the window is a miss.
    if (std::fabs(delta) < config.tapWindowMs / 1000.0f) {
        OnSuccess(entity, delta);
    } else {
        OnFail(entity);
    }
}

void ProcessTileTapSystem::OnSuccess(GameEntity* entity, float deltaSeconds) {
    // A target without a fill colour reports transparent black.
    Engine::Color color =
        entity->hasTileFillColor() ? entity->tileFillColor().color : Engine::Color(0, 0, 0, 0);
    entity->ReplaceTapSuccess(deltaSeconds, color);
}

void ProcessTileTapSystem::OnFail(GameEntity* entity) {
    entity->isTapFailed(true);
}

}  // namespace Brindlewood::Tessellon

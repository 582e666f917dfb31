#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"
#include "game/tracking/TrackingService.h"

namespace Brindlewood::Tessellon {

// Reports a game over as a game lost, with its score.
class GameOverTrackingSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    GameOverTrackingSystem(Contexts& contexts, Engine::IAnalyticsSink& analytics);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasGameOver(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    TrackingService _tracking;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"
#include "game/tracking/TrackingService.h"

namespace Brindlewood::Tessellon {

// Reports a finished level as a game won, with its score.
class LevelFinishedTrackingSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    LevelFinishedTrackingSystem(Contexts& contexts, Engine::IAnalyticsSink& analytics);

protected:
    bool Filter(GameEntity* entity) override { return entity->isLevelFinished(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    TrackingService _tracking;
};

}  // namespace Brindlewood::Tessellon

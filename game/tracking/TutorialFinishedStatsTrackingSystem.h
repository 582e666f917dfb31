#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"
#include "game/tracking/TrackingService.h"

namespace Brindlewood::Tessellon {

// At the tutorial's end, reports how many taps went wrong and stops counting.
class TutorialFinishedStatsTrackingSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    TutorialFinishedStatsTrackingSystem(Contexts& contexts, Engine::IAnalyticsSink& analytics);

protected:
    bool Filter(GameEntity* entity) override { return entity->isLevelFinished(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    TrackingService _tracking;
};

}  // namespace Brindlewood::Tessellon

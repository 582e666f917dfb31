#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"
#include "game/tracking/TrackingService.h"

namespace Brindlewood::Tessellon {

// Reports the tutorial as a started game (level 1) and starts counting its taps.
class StartTutorialTrackingSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    StartTutorialTrackingSystem(Contexts& contexts, Engine::IAnalyticsSink& analytics);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isStartTutorial(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameContext& _game;
    TrackingService _tracking;
};

}  // namespace Brindlewood::Tessellon

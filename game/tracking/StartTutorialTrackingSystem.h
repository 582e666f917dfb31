#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Reports the tutorial as a started game (level 1) and starts counting its taps.
class StartTutorialTrackingSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit StartTutorialTrackingSystem(Contexts& contexts);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isStartTutorial(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

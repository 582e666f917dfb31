#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Reports a loaded level as a started game.
class LevelLoadedTrackingSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit LevelLoadedTrackingSystem(Contexts& contexts);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isLevelLoaded(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

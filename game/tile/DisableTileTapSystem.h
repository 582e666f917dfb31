#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// When the level ends either way, no tile takes taps any more.
class DisableTileTapSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit DisableTileTapSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->isLevelFinished() || entity->hasGameOver();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameGroup _tiles;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// When the level ends either way, every target, placed or waiting, is withdrawn: a tile lets go
// of its target, and a target still waiting for its tile goes altogether (a restart or a
// continue lays the level's targets out anew).
class CancelTargetsSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit CancelTargetsSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->isLevelFinished() || entity->hasGameOver();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameGroup _targets;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

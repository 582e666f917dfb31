#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Restart: the same level from its first bar, score reset.
class RestartLevelSystem final : public Engine::ReactiveSystem<CommandEntity> {
public:
    explicit RestartLevelSystem(Contexts& contexts);

protected:
    bool Filter(CommandEntity* entity) override { return entity->isRestartLevel(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    Contexts& _contexts;
    GameGroup _gameOverMenus;
};

}  // namespace Brindlewood::Tessellon

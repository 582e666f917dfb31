#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Next level: advance CurrentLevel, reset score and beat grid (with the count-in), hide the
// next-level menu, signal LoadNextLevel, consume the commands.
class LoadNextLevelSystem final : public Engine::ReactiveSystem<CommandEntity> {
public:
    explicit LoadNextLevelSystem(Contexts& contexts);

protected:
    bool Filter(CommandEntity* entity) override { return entity->isLoadNextLevel(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    Contexts& _contexts;
    GameGroup _nextLevelMenus;
};

}  // namespace Brindlewood::Tessellon

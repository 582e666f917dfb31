#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Continue: the same level from the start of the failed bar, score kept.
class ResumeLevelSystem final : public Engine::ReactiveSystem<CommandEntity> {
public:
    explicit ResumeLevelSystem(Contexts& contexts);

protected:
    bool Filter(CommandEntity* entity) override { return entity->isResumeLevel(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    Contexts& _contexts;
    GameGroup _gameOverMenus;
};

}  // namespace Brindlewood::Tessellon

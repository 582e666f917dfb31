#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A finished level hides the grid's background at once; the tiles burst one by one.
class HideGridLevelFinishedSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit HideGridLevelFinishedSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->isLevelFinished(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameGroup _grid;
};

}  // namespace Brindlewood::Tessellon

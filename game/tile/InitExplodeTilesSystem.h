#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// When a level is finished, the tiles burst one after another in creation order.
class InitExplodeTilesSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit InitExplodeTilesSystem(Contexts& contexts);
    void InitExplodeTiles();

protected:
    bool Filter(GameEntity* entity) override { return entity->isLevelFinished(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _tiles;
};

}  // namespace Brindlewood::Tessellon

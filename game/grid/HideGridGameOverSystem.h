#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// At game over the grid and its tiles stay to show the miss, then disappear together after the
// game-over duration.
class HideGridGameOverSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit HideGridGameOverSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasGameOver(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _grid;
    GameGroup _tiles;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

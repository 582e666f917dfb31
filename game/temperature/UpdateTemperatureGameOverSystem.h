#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A game over sets the game-over temperature; restarting or continuing does not change it.
class UpdateTemperatureGameOverSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit UpdateTemperatureGameOverSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasGameOver(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

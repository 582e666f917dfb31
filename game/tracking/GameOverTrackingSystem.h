#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Reports a game over as a game lost, with its score.
class GameOverTrackingSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit GameOverTrackingSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasGameOver(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

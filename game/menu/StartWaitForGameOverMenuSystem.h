#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A game over prepares the game-over menu with the level's progress and, on every other game
// over, Continue; the menu appears `gameOverDuration` seconds later.
class StartWaitForGameOverMenuSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit StartWaitForGameOverMenuSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasGameOver(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _menus;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// On every grid step the level progress bar shows the current level and how far it has got,
// whether the bar is on screen or not.
class UpdateLevelProgressSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit UpdateLevelProgressSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasBeatTime(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _progressBar;
};

}  // namespace Brindlewood::Tessellon

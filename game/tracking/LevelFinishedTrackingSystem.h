#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Reports a finished level as a game won, with its score.
class LevelFinishedTrackingSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit LevelFinishedTrackingSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->isLevelFinished(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

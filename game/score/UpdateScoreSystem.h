#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Adds the frame's tap scores to Score, in one replacement.
class UpdateScoreSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit UpdateScoreSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasTapScore(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Counts down each tile's burst; a bursting tile fires its cell's tap effect in a random tile
// colour and hides.
class ExplodeTilesSystem final : public Engine::IExecuteSystem {
public:
    explicit ExplodeTilesSystem(Contexts& contexts);
    void Execute() override;

    void Explode(GameEntity* tile);
    void RequestTapSuccessEffect(GameEntity* tile);

private:
    GameContext& _game;
    GameGroup _tiles;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

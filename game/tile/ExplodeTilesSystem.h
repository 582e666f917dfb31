#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Counts down each tile's burst; a bursting tile fires its cell's tap effect in a random tile
// colour and hides.
class ExplodeTilesSystem final : public Engine::IExecuteSystem {
public:
    ExplodeTilesSystem(Contexts& contexts, Engine::Random& random);
    void Execute() override;

    void Explode(GameEntity* tile);
    void RequestTapSuccessEffect(GameEntity* tile);

private:
    GameContext& _game;
    Engine::Random& _random;
    GameGroup _tiles;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Marks a tile's target expired in the first frame after its tap window has closed.
class CheckTileTargetExpiredSystem final : public Engine::IExecuteSystem {
public:
    explicit CheckTileTargetExpiredSystem(Contexts& contexts);
    void Execute() override;

private:
    GameContext& _game;
    GameGroup _tiles;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Taps, as a touch would, every tile whose target lies inside its tap window right now.
class DebugMultiTapSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit DebugMultiTapSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->isDebugMultiTap(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _targetTiles;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

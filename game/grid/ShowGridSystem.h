#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A beat reset for a level that is neither finished nor over shows the grid and its tiles; each
// tile asks for a target and takes taps a short delay later. A grid already shown is left alone.
class ShowGridSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit ShowGridSystem(Contexts& contexts);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isBeatTimeWasReset(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _grid;
    GameGroup _tiles;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

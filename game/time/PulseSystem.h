#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// On the first sixteenth of every count, pulses every pulsing view for one count's length.
class PulseSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit PulseSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasBeatTime(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _pulsers;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

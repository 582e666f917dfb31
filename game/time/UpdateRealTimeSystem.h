#pragma once

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The frame clock: the engine's game time at the start of the frame (double precision, so that
// it keeps to the sample after hours) and the frame's delta.
class UpdateRealTimeSystem final : public Engine::IExecuteSystem {
public:
    explicit UpdateRealTimeSystem(Contexts& contexts) : _game(contexts.game) {}
    void Execute() override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

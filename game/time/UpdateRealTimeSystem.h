#pragma once

#include "engine/core/Time.h"
#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The frame clock: the engine's game time at the start of the frame (double precision, so that
// it keeps to the sample after hours) and the frame's delta.
class UpdateRealTimeSystem final : public Engine::IExecuteSystem {
public:
    UpdateRealTimeSystem(Contexts& contexts, const Engine::Time& time)
        : _game(contexts.game), _time(time) {}
    void Execute() override;

private:
    GameContext& _game;
    const Engine::Time& _time;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Derives the grid position from the smoothed audio clock's place in the song loop. Count and
// sixteenth follow the track (a whole number of sixteenths is stretched over one pass); the bar
// is a running counter that steps up whenever the count falls back.
class UpdateBeatSystem final : public Engine::IExecuteSystem {
public:
    // Starts the grid at (1, 1, 1) with its origin at frame time 0.
    explicit UpdateBeatSystem(Contexts& contexts);
    void Execute() override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

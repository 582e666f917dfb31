#pragma once

#include <cstdint>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Steps each target tile's fill towards its target: empty until two beats before, then one step
// every two sixteenths, full at the target's sixteenth. The fill colour is attached at step 1.
class UpdateTileFillSystem final : public Engine::IExecuteSystem {
public:
    explicit UpdateTileFillSystem(Contexts& contexts);
    void Execute() override;

    // The fill step for a target `sixteenthsAway` sixteenths from now: 0 (far) .. 5 (due).
    static int32_t FillIndex(int32_t sixteenthsAway);

private:
    GameContext& _game;
    GameGroup _tiles;
};

}  // namespace Brindlewood::Tessellon

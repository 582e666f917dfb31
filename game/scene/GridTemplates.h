#pragma once

#include "engine/core/Math.h"
#include "game/grid/InitGridSystem.h"

namespace Brindlewood::Engine {
class Scene;
}

namespace Brindlewood::Tessellon {

// Where the grid sits: the camera shows 10.8 × 19.2 units around the origin, and the grid
// leaves room above it for the score and the level progress bar.
inline constexpr InitGridSystem::Settings kGridSettings{
    ._centre = {0.0f, -1.0f}, ._spacing = 0.3f, ._size = 9.0f};

// The look of the grid, shared by its templates.
struct GridLook {
    static constexpr Engine::Color kBackground{0.11f, 0.12f, 0.18f, 1.0f};
    static constexpr Engine::Color kTileBody{0.19f, 0.21f, 0.30f, 1.0f};
    static constexpr Engine::Color kOutline{0.58f, 0.63f, 0.80f, 0.9f};
    static constexpr Engine::Color kGlow{0.85f, 0.90f, 1.00f, 0.0f};
    static constexpr Engine::Color kFail{1.00f, 0.16f, 0.22f, 0.9f};

    // Side of fill step i (1..5) as a part of the tile: the colour grows from the middle out
    // and covers the whole tile on the beat.
    static constexpr float FillStepSize(int step) {
        return 0.2f + 0.16f * static_cast<float>(step);
    }

    static constexpr float kSuccessDuration = 0.25f;
    static constexpr float kFailDuration = 0.5f;
    static constexpr float kEffectFrameDuration = 0.05f;

    // Drawing order inside a cell (higher is drawn later, on top).
    static constexpr int kBackgroundOrder = -10;
    static constexpr int kBodyOrder = 0;
    static constexpr int kGlowOrder = 1;
    static constexpr int kFillOrder = 2;
    static constexpr int kFailOrder = 3;
    static constexpr int kOutlineOrder = 4;
    static constexpr int kSuccessOrder = 5;
    static constexpr int kEffectOrder = 6;
};

// Registers "Grid Background", "Tile" and "TapSuccessEffect", drawn with the generated shapes.
// Each template is one unit wide; InitGridSystem scales it to its cell.
void RegisterGridTemplates(Engine::Scene& scene);

}  // namespace Brindlewood::Tessellon

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "../grid/GridScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "game/effects/SpritePulserView.h"

using namespace GridTest;

namespace {

constexpr Engine::Color kTeal{0.20f, 0.80f, 0.75f, 1.0f};
constexpr Engine::Color kCoral{1.00f, 0.42f, 0.42f, 1.0f};
constexpr Engine::Color kAmber{1.00f, 0.76f, 0.25f, 1.0f};

// Half the logical canvas: 50 pixels a scene unit, a tile 140 pixels wide.
constexpr int kWidth = 540;
constexpr int kHeight = 960;
constexpr float kPixelsPerUnit = 50.0f;
constexpr float kColumns[] = {-3.1f, 0.0f, 3.1f};
constexpr float kRows[] = {2.1f, -1.0f, -4.1f};
constexpr float kTileUnits = 2.8f;

// Straight alpha over an opaque colour.
Engine::Color Over(Engine::Color below, Engine::Color above) {
    const float a = above.a;
    return {below.r + (above.r - below.r) * a, below.g + (above.g - below.g) * a,
            below.b + (above.b - below.b) * a, 1.0f};
}

::testing::AssertionResult Near(Engine::Color actual, Engine::Color expected) {
    const float d = std::fabs(actual.r - expected.r) + std::fabs(actual.g - expected.g) +
                    std::fabs(actual.b - expected.b);
    if (d < 0.06f) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

class TileRender : public GridScene, public ::testing::Test {
protected:
    TileRender() {
        AddTileRenderSystems();
        ShowGrid();
    }

    // The pixel at an offset (in tiles) from the centre of cell (x, y).
    Engine::Color Pixel(int x, int y, float dx = 0.0f, float dy = 0.0f) const {
        const float wx = kColumns[x] + dx * kTileUnits;
        const float wy = kRows[y] + dy * kTileUnits;
        return renderer->PixelAt(static_cast<int>(kWidth / 2 + wx * kPixelsPerUnit),
                                 static_cast<int>(kHeight / 2 - wy * kPixelsPerUnit));
    }
    void Fill(GameEntity* tile, int step, Engine::Color color) {
        tile->ReplaceTileFillColor(color);
        tile->ReplaceTileFill(step);
    }
    void Draw(const char* name) {
        Engine::SceneRenderer().Draw(scene, *renderer);
        const auto folder =
            std::filesystem::path(TESSELLON_TEST_ASSETS_DIR).parent_path() / "renders";
        std::filesystem::create_directories(folder);
        renderer->SavePng(folder / name);
    }

    std::unique_ptr<Engine::Renderer> renderer = Engine::Renderer::CreateOffscreen(kWidth, kHeight);
};

}  // namespace

// One frame of the grid with a tile in each state a player has to read at a glance.
TEST_F(TileRender, FillStepsHitsAndMissesReadOnTheGrid) {
    Fill(Tile(0, 0), 1, kTeal);
    Fill(Tile(1, 0), 3, kTeal);
    Fill(Tile(2, 0), 5, kTeal);
    Fill(Tile(0, 2), 2, kCoral);
    // Frames of 10 ms: a miss on (1, 2) at 0.01 s, one on (2, 1) at 0.30 s, a hit on (1, 1) at
    // 0.42 s; drawn at 0.45 s, the misses are in their fifth and second frames, the hit's
    // flash has faded to 0.88 and its echo is in its first frame.
    for (int frame = 1; frame <= 45; ++frame) {
        if (frame == 1) {
            Tile(1, 2)->isTapFailed(true);
        } else if (frame == 30) {
            Tile(2, 1)->isTapFailed(true);
        } else if (frame == 42) {
            Tile(1, 1)->ReplaceTapSuccess(0.0f, kAmber);
        } else if (frame == 45) {
            Tile(2, 2)->pulser().view->Pulse(0.5f);  // a count begins
        }
        Frame(0.01f);
    }
    Draw("grid_states.png");

    const Engine::Color body = GridLook::kTileBody;
    const Engine::Color background = GridLook::kBackground;
    // Fill steps grow from the middle: step 1 is a small square, step 5 the whole tile.
    EXPECT_TRUE(Near(Pixel(0, 0), kTeal));
    EXPECT_TRUE(Near(Pixel(0, 0, 0.3f), body));
    EXPECT_TRUE(Near(Pixel(1, 0, 0.3f), kTeal));
    EXPECT_TRUE(Near(Pixel(1, 0, 0.4f), body));
    EXPECT_TRUE(Near(Pixel(2, 0, 0.4f), kTeal));
    EXPECT_TRUE(Near(Pixel(0, 2, 0.2f), kCoral));
    EXPECT_TRUE(Near(Pixel(0, 2, 0.3f), body));
    // A resting tile is its body; the gaps are the grid's background.
    EXPECT_TRUE(Near(Pixel(0, 1), body));
    EXPECT_TRUE(Near(Pixel(0, 1, 0.5f + 0.3f / kTileUnits / 2.0f), background));
    // The hit: the whole tile flashes in the target's colour, an echo rings it in the gap.
    EXPECT_TRUE(Near(Pixel(1, 1), Over(body, kAmber.WithAlpha(0.88f))));
    EXPECT_TRUE(Near(Pixel(1, 1, 0.5f + 0.0125f), kAmber));
    // The fresh miss is a solid red tile; the older one is down to a red ring.
    EXPECT_TRUE(Near(Pixel(2, 1), Over(body, GridLook::kFail)));
    EXPECT_TRUE(Near(Pixel(1, 2), body));
    EXPECT_TRUE(Near(Pixel(1, 2, 0.43f), Over(body, GridLook::kFail)));
    // The failing outline is red, a resting one its own colour.
    EXPECT_GT(Pixel(2, 1, 0.0f, 0.49f).r, 0.9f);
    EXPECT_LT(Pixel(0, 1, 0.0f, 0.49f).r, 0.7f);
    // The pulsed glow lights the tile's body up.
    EXPECT_GT(Pixel(2, 2).g, body.g + 0.1f);
}

// The same tile through a hit: before, at the flash, and after it has faded.
TEST_F(TileRender, AHitFlashFadesBackToTheEmptyTile) {
    GameEntity* tile = Tile(1, 1);
    Fill(tile, 5, kTeal);
    Frame();
    Draw("tile_full.png");
    EXPECT_TRUE(Near(Pixel(1, 1), kTeal));

    tile->ReplaceTileFill(0);  // the tap clears the fill as it is judged
    tile->ReplaceTapSuccess(0.0f, kTeal);
    Frame();
    Draw("tile_hit.png");
    EXPECT_TRUE(Near(Pixel(1, 1), kTeal));

    RunFor(0.3f);
    Draw("tile_after_hit.png");
    EXPECT_TRUE(Near(Pixel(1, 1), GridLook::kTileBody));
    EXPECT_TRUE(Near(Pixel(1, 1, 0.5f + 0.0125f), GridLook::kBackground)) << "the echo is over";
}

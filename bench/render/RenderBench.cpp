// What drawing a game frame costs, off screen at the full 1080 × 1920 canvas: a frame of the
// densest level as the lab plays it, and a made-up busy frame (the grid background, 9 tiles with
// body, fill and outline each, 30 labels and 300 particles). Reports heap allocations per frame
// ("allocs/iter"); a steady frame must show 0. Saves the frames it draws as PNG next to the
// build (TESSELLON_BENCH_FRAME_PNG, TESSELLON_BENCH_LEVEL_FRAME_PNG).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"
#include "tools/lab/Autoplay.h"
#include "tools/lab/HeadlessGame.h"

using namespace Brindlewood::Engine;
using Brindlewood::Bench::AllocationScope;
using Brindlewood::Bench::ReportAllocations;

namespace {

constexpr std::array<Color, 4> kFill{Color(0.95f, 0.33f, 0.45f), Color(0.32f, 0.78f, 0.96f),
                                     Color(0.99f, 0.78f, 0.30f), Color(0.55f, 0.90f, 0.52f)};

SpriteRenderer& AddSprite(Scene& scene, SceneObject* parent, const char* name, const Image& image,
                          Color color, float scale, int order) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.SetLocalScale({scale, scale, 1.0f});
    auto& sprite = o.AddBehaviour<SpriteRenderer>();
    sprite.SetImage(&image);
    sprite.SetColor(color);
    sprite.SetSortingOrder(order);
    return sprite;
}

Label& AddLabel(Scene& scene, SceneObject& parent, Vector2 centre, Vector2 size, float fontSize,
                std::string text) {
    SceneObject& o = scene.CreateObject("Label", &parent);
    o.SetLocalPosition({centre.x, centre.y, 0.0f});
    auto& label = o.AddBehaviour<Label>();
    label.SetSize(size);
    label.SetFontSize(fontSize);
    label.SetText(std::move(text));
    label.SetRaycastTarget(false);
    return label;
}

// The scene of a level in play: what the game shows on a busy frame.
struct GameFrame {
    GameFrame() {
        renderer = Renderer::CreateOffscreen(1080, 1920);
        loop.SetRenderer(renderer.get());

        auto& camera = scene.CreateObject("Main Camera").AddBehaviour<Camera>();
        camera.SetOrthographicSize(9.6f);
        camera.SetBackgroundColor({0.07f, 0.07f, 0.11f, 1.0f});

        SceneObject& sceneryObject = scene.CreateObject("Scenery");
        sceneryObject.SetLocalPosition({0.0f, -1.0f, 1.0f});
        scenery = &sceneryObject.AddBehaviour<ParticleSystem>();
        scenery->SetSeed(7);
        scenery->SetMaxParticles(300);
        scenery->SetShapeRadius(7.0f);
        scenery->SetStartColor(
            MinMaxColor::Between({0.45f, 0.55f, 1.0f, 0.5f}, {0.95f, 0.55f, 0.85f, 0.8f}));
        scenery->SetStartSpeed(MinMaxFloat::Between(0.1f, 0.6f));
        scenery->SetStartSize(MinMaxFloat::Between(0.08f, 0.3f));
        scenery->SetStartLifetime(MinMaxFloat::Constant(1000.0f));
        scenery->SetBurstCount(300);
        scenery->SetEmissionRate(0.0f);
        scenery->SetFadeOut(false);
        scenery->SetSortingOrder(-20);

        SceneObject& grid = scene.CreateObject("Grid");
        grid.SetLocalPosition({0.0f, -1.0f, 0.0f});
        AddSprite(scene, &grid, "Grid Background", scene.services().shapes.RoundedSquare(0.05f),
                  {0.11f, 0.12f, 0.18f, 1.0f}, 9.6f, -10);
        for (int i = 0; i < 9; ++i) {
            SceneObject& tile = scene.CreateObject("Tile", &grid);
            tile.SetLocalPosition(
                {static_cast<float>(i % 3 - 1) * 3.0f, static_cast<float>(1 - i / 3) * 3.0f, 0.0f});
            tile.SetLocalScale({2.7f, 2.7f, 1.0f});
            AddSprite(scene, &tile, "Body", scene.services().shapes.RoundedSquare(),
                      {0.19f, 0.21f, 0.30f, 1.0f}, 1.0f, 0);
            const float fill = 0.2f + 0.16f * static_cast<float>(i % 5 + 1);
            AddSprite(scene, &tile, "Fill", scene.services().shapes.RoundedSquare(), kFill[i % 4],
                      fill, 2);
            AddSprite(scene, &tile, "Outline", scene.services().shapes.RoundedSquareOutline(),
                      {0.58f, 0.63f, 0.80f, 0.9f}, 1.0f, 4);
        }

        SceneObject& canvas = scene.CreateObject("Canvas");
        canvas.AddBehaviour<Canvas>();
        score = &AddLabel(scene, canvas, {540, 140}, {1000, 140}, 110, "12 450");
        score->SetBold(true);
        AddLabel(scene, canvas, {540, 250}, {1000, 70}, 44, "BEST 30 120");
        AddLabel(scene, canvas, {540, 330}, {1000, 60}, 40, "LEVEL 7 · CHORDS");
        // Points labels over the tiles and a menu faded out at half alpha with its texts.
        for (int i = 0; i < 9; ++i) {
            const Vector2 centre{240.0f + 300.0f * static_cast<float>(i % 3),
                                 760.0f + 300.0f * static_cast<float>(i / 3)};
            Label& points =
                AddLabel(scene, canvas, centre, {280, 90}, 64, fmt::format("+{}", 50 + i));
            points.SetOutline(true);
        }
        SceneObject& menu = scene.CreateObject("Menu", &canvas);
        menu.AddBehaviour<CanvasGroup>().SetAlpha(0.5f);
        SceneObject& panel = scene.CreateObject("Panel", &menu);
        panel.SetLocalPosition({540, 1700, 0});
        auto& plate = panel.AddBehaviour<UIImage>();
        plate.SetImage(&scene.services().shapes.RoundedSquare(0.1f));
        plate.SetSize({1000, 380});
        plate.SetColor({0.05f, 0.05f, 0.08f, 0.85f});
        for (int i = 0; i < 18; ++i) {
            const Vector2 centre{150.0f + 260.0f * static_cast<float>(i % 4),
                                 1560.0f + 70.0f * static_cast<float>(i / 4)};
            AddLabel(scene, menu, centre, {250, 60}, 34, fmt::format("World {}", i + 1))
                .SetColor({0.8f, 0.84f, 0.95f, 1.0f});
        }

        // Warm up: the burst, the text renderings and every texture upload.
        for (int i = 0; i < 3; ++i) {
            loop.RunFrame(1.0f / 60.0f);
        }
    }

    HeadlessServices services{HeadlessServicesOptions::WithResources(TESSELLON_TEST_ASSETS_DIR)};
    Scene scene{services};
    FrameLoop loop{scene};
    SceneRenderer drawing;
    std::unique_ptr<Renderer> renderer;
    ParticleSystem* scenery = nullptr;
    Label* score = nullptr;
};

GameFrame& Frame() {
    static GameFrame frame;
    return frame;
}

// The finale (the last and densest level) played by the lab, drawn at one moment in the middle
// of its play: the world's scenery, the grid with filling tiles, tap effects, the score and its
// labels. Runs first: the lab's game owns the engine's shared services while it lives.
void BM_DrawDensestLevelFrame(benchmark::State& state) {
    Brindlewood::Tessellon::Lab::AutoplayOptions options;
    options.level = 13;
    options.recordEvents = false;
    Brindlewood::Tessellon::Lab::Autoplay run(options);
    run.RunTo(12.0);
    Brindlewood::Tessellon::Lab::HeadlessGame& game = run.game();
    game.Draw();
    AllocationScope allocations;
    for (auto _ : state) {
        game.Draw();
    }
    ReportAllocations(state, allocations);
    static bool saved = false;
    if (!saved) {
        saved = true;
        game.renderer()->SavePng(TESSELLON_BENCH_LEVEL_FRAME_PNG);
        std::fprintf(stderr, "frame saved to %s\n", TESSELLON_BENCH_LEVEL_FRAME_PNG);
    }
}
BENCHMARK(BM_DrawDensestLevelFrame)->Unit(benchmark::kMillisecond);

// Drawing alone: what the frame loop's last step costs.
void BM_DrawGameFrame(benchmark::State& state) {
    GameFrame& f = Frame();
    if (f.scenery->particleCount() != 300) {
        state.SkipWithError("the scenery should hold 300 particles");
        return;
    }
    AllocationScope allocations;
    for (auto _ : state) {
        f.drawing.Draw(f.scene, *f.renderer);
    }
    ReportAllocations(state, allocations);
    static bool saved = false;
    if (!saved) {
        saved = true;
        f.renderer->SavePng(TESSELLON_BENCH_FRAME_PNG);
        std::fprintf(stderr, "frame saved to %s\n", TESSELLON_BENCH_FRAME_PNG);
    }
}
BENCHMARK(BM_DrawGameFrame)->Unit(benchmark::kMillisecond);

// A whole frame of the loop with its drawing, the particles moving.
void BM_RunAndDrawGameFrame(benchmark::State& state) {
    GameFrame& f = Frame();
    AllocationScope allocations;
    for (auto _ : state) {
        f.loop.RunFrame(1.0f / 60.0f);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_RunAndDrawGameFrame)->Unit(benchmark::kMillisecond);

// The score counts up every frame: one label is rendered again each time.
void BM_DrawGameFrameWithChangingScore(benchmark::State& state) {
    GameFrame& f = Frame();
    int points = 12450;
    AllocationScope allocations;
    for (auto _ : state) {
        state.PauseTiming();
        f.score->SetText(fmt::format("{}", ++points));
        state.ResumeTiming();
        f.drawing.Draw(f.scene, *f.renderer);
    }
    ReportAllocations(state, allocations);
}
BENCHMARK(BM_DrawGameFrameWithChangingScore)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

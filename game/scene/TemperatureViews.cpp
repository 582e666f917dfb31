#include "game/scene/TemperatureViews.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/temperature/CameraTintTemperatureView.h"
#include "game/temperature/FilterCutoffTemperatureView.h"

namespace Brindlewood::Tessellon {

namespace {

// A cold game hears the music through a muffled low-pass; a hot one hears all of it. The
// filter opens quickly on a good tap and closes slowly, so a miss sinks rather than snaps.
constexpr FilterCutoffTemperatureView::Fields kFilter{
    .mixer = nullptr,
    .minCutoff = 700.0f,
    .maxCutoff = 22000.0f,
    .openFadeDuration = 0.35f,
    .closeFadeDuration = 1.5f,
    .defaultCutoff = 22000.0f,
};

}  // namespace

// The backdrop glows hotter as a run goes well: a cold night blue after a miss, deep blue at a
// level's start, violet after the first perfect taps, magenta on a long streak and a bright
// ember at the top. Every stop is a clean, saturated hue that only gains light, so the
// warming reads as heat and never as grey-brown dirt; the grid keeps its own dark ground.
CameraTintTemperatureView::Fields BackdropRamp(Engine::Camera& camera) {
    return {.camera = &camera,
            .stops = {
                {0.0f, {0.035f, 0.050f, 0.120f, 1.0f}},
                {0.3f, {0.050f, 0.070f, 0.190f, 1.0f}},
                {0.55f, {0.120f, 0.070f, 0.270f, 1.0f}},
                {0.75f, {0.300f, 0.070f, 0.300f, 1.0f}},
                {0.9f, {0.430f, 0.080f, 0.290f, 1.0f}},
                {1.0f, {0.560f, 0.130f, 0.200f, 1.0f}},
            }};
}

void AddTemperatureViews(Engine::Scene& scene, Engine::Camera& camera, Contexts& contexts) {
    Engine::SceneObject& filter = scene.CreateObject("Music Filter");
    filter.AddBehaviour<FilterCutoffTemperatureView>(kFilter, contexts);

    Engine::SceneObject& backdrop = scene.CreateObject("Backdrop Warmth");
    backdrop.AddBehaviour<CameraTintTemperatureView>(BackdropRamp(camera), contexts);
}

}  // namespace Brindlewood::Tessellon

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

// The scene's night blue at 0; a deep ember at 1.
constexpr Engine::Color kColdBackdrop{0.07f, 0.07f, 0.11f, 1.0f};
constexpr Engine::Color kHotBackdrop{0.22f, 0.09f, 0.14f, 1.0f};

}  // namespace

void AddTemperatureViews(Engine::Scene& scene, Engine::Camera& camera, Contexts& contexts) {
    Engine::SceneObject& filter = scene.CreateObject("Music Filter");
    filter.AddBehaviour<FilterCutoffTemperatureView>(kFilter, contexts);

    Engine::SceneObject& backdrop = scene.CreateObject("Backdrop Warmth");
    backdrop.AddBehaviour<CameraTintTemperatureView>(
        CameraTintTemperatureView::Fields{
            .camera = &camera, .coldColor = kColdBackdrop, .hotColor = kHotBackdrop},
        contexts);
}

}  // namespace Brindlewood::Tessellon

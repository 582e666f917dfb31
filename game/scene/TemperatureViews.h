#pragma once

#include "game/entities/Contexts.h"
#include "game/temperature/CameraTintTemperatureView.h"

namespace Brindlewood::Engine {
class Camera;
class Scene;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// The scene's temperature views: the music's low-pass filter and the backdrop's warm tint.
// Their entities are made in `contexts`.
// The backdrop's colour ramp over the temperature, on the given camera.
CameraTintTemperatureView::Fields BackdropRamp(Engine::Camera& camera);

void AddTemperatureViews(Engine::Scene& scene, Engine::Camera& camera, Contexts& contexts);

}  // namespace Brindlewood::Tessellon

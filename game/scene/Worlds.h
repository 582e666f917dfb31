#pragma once

#include <cstdint>

#include "game/config/Configs.h"

namespace Brindlewood::Engine {
class Scene;
}

namespace Brindlewood::Tessellon {

// The first of the object layers a world's scenery may draw with cameras of its own (two
// layers from here); the main camera leaves them out.
inline constexpr int kSceneryCameraLayer = 8;
inline constexpr uint32_t kSceneryCameraLayers = 3u << kSceneryCameraLayer;

// Registers each world's scenery template and gives the worlds of the configuration their
// icons and sceneries, found by the world's name. Throws SceneError for a world without one.
void BuildWorlds(Engine::Scene& scene, WorldsConfig& worlds);

}  // namespace Brindlewood::Tessellon

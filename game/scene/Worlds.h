#pragma once

#include "game/scene/Configs.h"

namespace Brindlewood::Engine {
class Scene;
}

namespace Brindlewood::Tessellon {

// Registers each world's scenery template and gives the worlds of the configuration their
// icons and sceneries, found by the world's name. Throws SceneError for a world without one.
void BuildWorlds(Engine::Scene& scene, WorldsConfigComponent& worlds);

}  // namespace Brindlewood::Tessellon

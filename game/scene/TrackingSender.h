#pragma once

#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Scene;
}

namespace Brindlewood::Tessellon {

// The scene object that reports the application's pauses during the tutorial.
void AddTrackingSender(Engine::Scene& scene, Contexts& contexts);

}  // namespace Brindlewood::Tessellon

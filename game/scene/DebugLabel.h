#pragma once

#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class SceneObject;
}

namespace Brindlewood::Tessellon {

class DebugView;

// The debug message line along the bottom edge of the interface canvas. Its view makes its
// entity in `contexts`.
DebugView& BuildDebugLabel(Engine::SceneObject& canvas, Contexts& contexts);

}  // namespace Brindlewood::Tessellon

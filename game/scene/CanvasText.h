#pragma once

#include <string>

#include "engine/core/Math.h"

namespace Brindlewood::Engine {
class Label;
class SceneObject;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// A bold, centred text on a child object of its own at `at` (canvas pixels from the parent),
// in a rectangle of `size`. It takes no touches.
Engine::Label& AddCanvasText(Engine::SceneObject& parent, std::string name, Engine::Vector3 at,
                             Engine::Vector2 size, float fontSize, Engine::Color color);

}  // namespace Brindlewood::Tessellon

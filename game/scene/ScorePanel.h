#pragma once

#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class SceneObject;
}

namespace Brindlewood::Tessellon {

// Builds the score's part of the interface canvas: the score panel with the high score at the
// top, the counting scoreboard under it, the points labels just above the level progress bar,
// the perfect-streak label under the grid and the perfect-tap flash around the grid. Its views
// make their entities in `contexts`.
void BuildScorePanel(Engine::SceneObject& canvas, Contexts& contexts);

}  // namespace Brindlewood::Tessellon

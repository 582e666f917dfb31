#pragma once

#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class SceneObject;
}

namespace Brindlewood::Tessellon {

class LevelProgressView;

// Builds the level progress bar on the interface canvas, just above the grid: the level's
// number, the bar, the next level's number. Its view makes its entity in `contexts`.
LevelProgressView& BuildLevelProgressBar(Engine::SceneObject& canvas, Contexts& contexts);

}  // namespace Brindlewood::Tessellon

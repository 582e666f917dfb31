#pragma once

#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class SceneObject;
}

namespace Brindlewood::Tessellon {

class GameOverMenuView;

// Builds the game-over menu over the grid on the interface canvas: the level's progress,
// Continue with its countdown, Restart. Its view makes its entity in `contexts`.
GameOverMenuView& BuildGameOverMenu(Engine::SceneObject& canvas, Contexts& contexts);

}  // namespace Brindlewood::Tessellon

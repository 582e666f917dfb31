#pragma once

#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class SceneObject;
}

namespace Brindlewood::Tessellon {

class StageClearView;

// Builds the stage-clear banner over the grid on the interface canvas: "STAGE", the stage's
// two digits and "CLEAR!", each a piece that bursts. Its view makes its entity in `contexts`.
StageClearView& BuildStageClear(Engine::SceneObject& canvas, Contexts& contexts);

}  // namespace Brindlewood::Tessellon

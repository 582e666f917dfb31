#pragma once

#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Scene;
}

namespace Brindlewood::Tessellon {

class TapTutorialView;

// The tutorial's tapping hint over the centre tile: a frame closes in on the tile while it
// fills, a fingertip touches it on the beat and a ring spreads from there; and, on the scene's
// canvas, the instruction that shows while the tutorial runs. Its view makes its entity in
// `contexts`.
TapTutorialView& BuildTutorialHint(Engine::Scene& scene, Contexts& contexts);

}  // namespace Brindlewood::Tessellon

#pragma once

#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Scene;
}

namespace Brindlewood::Tessellon {

class TapTutorialView;

// The tutorial's tapping hint over the centre tile: a fingertip comes down onto the tile and a
// ring spreads from where it touched. Its view makes its entity in `contexts`.
TapTutorialView& BuildTutorialHint(Engine::Scene& scene,
                                   Contexts& contexts = Contexts::sharedInstance());

}  // namespace Brindlewood::Tessellon

#pragma once

#include "engine/scene/Behaviour.h"
#include "game/shared/IPulserView.h"

namespace Brindlewood::Tessellon {

// Base of the scene's pulsing views (flip-books, the worlds' scenery, composites of them).
class PulserView : public Engine::Behaviour, public IPulserView {};

}  // namespace Brindlewood::Tessellon

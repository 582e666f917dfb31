#pragma once

#include "engine/scene/Behaviour.h"
#include "game/shared/ITemperatureView.h"

namespace Brindlewood::Tessellon {

// Base of the scene's temperature views (the worlds' scenery, composites of them). It registers
// nothing by itself: whoever owns the scenery puts it on a TemperatureView entity.
class TemperatureView : public Engine::Behaviour, public ITemperatureView {};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The grid's background. Shown and hidden with its entity's ViewEnabled.
class GridView final : public Engine::Behaviour, public IViewEnabledListener {
public:
    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;
};

}  // namespace Brindlewood::Tessellon

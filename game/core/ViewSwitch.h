#pragma once

#include "game/entities/GameContext.h"

namespace Brindlewood::Tessellon {

// Shows or hides the view of every entity of a group (views hear of it late in the frame).
inline void ReplaceViewEnabled(GameGroup& views, bool isEnabled) {
    for (GameEntity* e : views.GetEntities()) {
        e->ReplaceViewEnabled(isEnabled);
    }
}

}  // namespace Brindlewood::Tessellon

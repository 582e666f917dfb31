#pragma once

#include "game/entities/GameContext.h"
#include "game/entities/GameMatcher.h"

namespace Brindlewood::Tessellon {

// The entities of one kind of view that can be shown and hidden.
inline GameGroup ViewsOf(GameContext& game, const Engine::Matcher& view) {
    return game.GetGroup(GameMatcher::AllOf({view, GameMatcher::ViewEnabled()}));
}

// Shows or hides the view of every entity of a group (views hear of it late in the frame).
inline void ReplaceViewEnabled(GameGroup& views, bool isEnabled) {
    for (GameEntity* e : views.GetEntities()) {
        e->ReplaceViewEnabled(isEnabled);
    }
}

}  // namespace Brindlewood::Tessellon

/*
 * Switches its own scene object on or off with the flag it receives.
 */
#include "game/grid/GridView.h"

#include "engine/scene/SceneObject.h"

namespace Brindlewood::Tessellon {

void GridView::OnViewEnabled(GameEntity*, bool isEnabled) {
    object().SetActive(isEnabled);
}

}  // namespace Brindlewood::Tessellon

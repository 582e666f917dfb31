#pragma once

#include "game/config/Configs.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class SceneObject;
}

namespace Brindlewood::Tessellon {

// The worlds' icons and sceneries, then the menus on the interface canvas: start, worlds,
// no adverts, the unlocked-world reveal and the next-level menu with its prize progress.
void BuildMenus(Engine::SceneObject& canvas, WorldsConfig& worlds, Contexts& contexts);

}  // namespace Brindlewood::Tessellon

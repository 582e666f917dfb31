#pragma once

#include "game/shared/LevelViewSystems.h"

namespace Brindlewood::Tessellon {

// A level that has been loaded shows the level progress bar.
class ShowLevelProgressSystem final : public ShowViewOnLevelLoadedSystem {
public:
    explicit ShowLevelProgressSystem(Contexts& contexts)
        : ShowViewOnLevelLoadedSystem(contexts, GameMatcher::LevelProgressView()) {}
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "game/shared/LevelViewSystems.h"

namespace Brindlewood::Tessellon {

// The level progress bar is hidden at start-up and whenever a level finishes or is lost.
class HideLevelProgressSystem final : public HideViewAtLevelEndSystem {
public:
    explicit HideLevelProgressSystem(Contexts& contexts)
        : HideViewAtLevelEndSystem(contexts, GameMatcher::LevelProgressView()) {}
};

}  // namespace Brindlewood::Tessellon

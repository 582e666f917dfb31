#pragma once

#include "game/shared/LevelViewSystems.h"

namespace Brindlewood::Tessellon {

// The scoreboard is hidden at start-up and whenever a level finishes or is lost.
class HideScoreboardSystem final : public HideViewAtLevelEndSystem {
public:
    explicit HideScoreboardSystem(Contexts& contexts)
        : HideViewAtLevelEndSystem(contexts, GameMatcher::ScoreboardView()) {}
};

}  // namespace Brindlewood::Tessellon

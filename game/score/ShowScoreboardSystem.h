#pragma once

#include "game/shared/LevelViewSystems.h"

namespace Brindlewood::Tessellon {

// A level that has been loaded shows the scoreboard.
class ShowScoreboardSystem final : public ShowViewOnLevelLoadedSystem {
public:
    explicit ShowScoreboardSystem(Contexts& contexts)
        : ShowViewOnLevelLoadedSystem(contexts, GameMatcher::ScoreboardView()) {}
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "game/types/BeatTime.h"

namespace Brindlewood::Tessellon {

struct TutorialConstants {
    // Play restarts the beat grid here: one bar of count-in before bar 1.
    static constexpr BeatTime StartResetTime{0, 1, 1};
    // Every later attempt restarts the grid at bar 1.
    static constexpr BeatTime AttemptResetTime{1, 1, 1};
    // The tutorial's only target is due here, one bar after an attempt's reset.
    static constexpr BeatTime TargetTime{2, 1, 1};
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "game/entities/Contexts.h"
#include "game/level/Target.h"

namespace Brindlewood::Tessellon {

// The frame-clock moment a tap on a tile holding `target` is judged against: the target's time
// on the beat grid, moved by tapTargetOffsetMs.
double JudgedMoment(GameContext& game, const Target& target);

}  // namespace Brindlewood::Tessellon

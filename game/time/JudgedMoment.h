#pragma once

#include "game/entities/Contexts.h"
#include "game/types/Target.h"

namespace Brindlewood::Tessellon {

// The frame-clock moment of `target` as the level places it: its time on the beat grid, moved
// by tapTargetOffsetMs. A player who taps on what they hear taps here plus their own lateness.
double TargetMoment(GameContext& game, const Target& target);

// The moment a tap on a tile holding `target` is judged against: TargetMoment moved by the
// player's calibration offset the level is played with (AppliedCalibrationOffset, in ms).
double JudgedMoment(GameContext& game, const Target& target);

// The timing error of a tap known only to lie somewhere in the frame start..end, against the
// moment `target`: the smallest one the frame allows (0 when the moment lies inside it).
// Positive when late, negative when early. Taps on tiles and on the SYNC screen share it.
float BestTapDelta(float start, float end, float target);

}  // namespace Brindlewood::Tessellon

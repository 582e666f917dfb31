/*
 * Places a target on the frame clock, with or without calibration, and measures a tap's error
 * against such a moment.
 */
#include "game/time/JudgedMoment.h"

#include "game/config/Configs.h"
#include "game/time/BeatUtils.h"

namespace Brindlewood::Tessellon {

double TargetMoment(GameContext& game, const Target& target) {
    const GameConfig& config = *game.gameConfig().value;
    return BeatUtils::GetTargetTime(target, game.beatReferenceTime().value, config.bpm) +
           static_cast<double>(config.tapTargetOffsetMs / 1000.0f);
}

double JudgedMoment(GameContext& game, const Target& target) {
    // Without an applied offset this is 0, and JudgedMoment equals TargetMoment.
    const int32_t calibration =
        game.hasAppliedCalibrationOffset() ? game.appliedCalibrationOffset().value : 0;
    return TargetMoment(game, target) + calibration / 1000.0;
}

float BestTapDelta(float start, float end, float target) {
    // For a frame 1.00..1.02, a target at 0.99 gives +0.01 and one at 1.03 gives -0.01.
    if (target < start) {
        return start - target;
    }
    if (target > end) {
        return end - target;
    }
    return 0.0f;
}

}  // namespace Brindlewood::Tessellon

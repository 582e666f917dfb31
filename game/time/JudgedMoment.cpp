#include "game/time/JudgedMoment.h"

#include "game/scene/Configs.h"
#include "game/time/BeatUtils.h"

namespace Brindlewood::Tessellon {

double JudgedMoment(GameContext& game, const Target& target) {
    const GameConfigComponent& config = *game.gameConfig().value;
    return BeatUtils::GetTargetTime(target, game.beatReferenceTime().value, config.bpm) +
           static_cast<double>(config.tapTargetOffsetMs / 1000.0f);
}

}  // namespace Brindlewood::Tessellon

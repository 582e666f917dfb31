#include "game/target/CheckTileTargetExpiredSystem.h"

#include "game/scene/Configs.h"
#include "game/time/BeatUtils.h"

namespace Brindlewood::Tessellon {

CheckTileTargetExpiredSystem::CheckTileTargetExpiredSystem(Contexts& contexts)
    : _game(contexts.game),
      _tiles(contexts.game.GetGroup(GameMatcher::AllOf(
          {GameMatcher::TileView(), GameMatcher::TileFill(), GameMatcher::Target()}))) {}

void CheckTileTargetExpiredSystem::Execute() {
    const GameConfigComponent& config = *_game.gameConfig().value;
    const double reference = _game.beatReferenceTime().value;
    const double now = _game.realTime().time;
    const float lateness = (config.tapWindowMs + config.tapTargetOffsetMs) / 1000.0f;
    _tiles.GetEntities(_buffer);
    for (GameEntity* tile : _buffer) {
        if (tile->isFillFinished()) {
            continue;
        }
        const double due = BeatUtils::GetTargetTime(tile->target().value, reference, config.bpm);
        if (static_cast<float>(now - due) > lateness) {
            tile->isFillFinished(true);
            tile->isTargetExpired(true);
        }
    }
}

}  // namespace Brindlewood::Tessellon

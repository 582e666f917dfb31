/*
 * Compares the clock with the judged moment of the target on each filling tile, and sets
 * FillFinished and TargetExpired together once the tap window is past. FillFinished is also the
 * guard that keeps a tile from expiring twice.
 */
#include "game/target/CheckTileTargetExpiredSystem.h"

#include "game/config/Configs.h"
#include "game/time/JudgedMoment.h"

namespace Brindlewood::Tessellon {

CheckTileTargetExpiredSystem::CheckTileTargetExpiredSystem(Contexts& contexts)
    : _game(contexts.game),
      _tiles(contexts.game.GetGroup(GameMatcher::AllOf(
          {GameMatcher::TileView(), GameMatcher::TileFill(), GameMatcher::Target()}))) {}

void CheckTileTargetExpiredSystem::Execute() {
    const GameConfig& config = *_game.gameConfig().value;
    const double now = _game.realTime().time;
    // Milliseconds to seconds: 150 gives 0.15, and a tile late by exactly that much has not
    // expired yet.
    const float lateness = config.tapWindowMs / 1000.0f;
    _tiles.GetEntities(_buffer);
    for (GameEntity* tile : _buffer) {
        if (tile->isFillFinished()) {
            continue;
        }
        // Past the judged moment's window (the moment moves with tapTargetOffsetMs and the
        // player's calibration).
        if (static_cast<float>(now - JudgedMoment(_game, tile->target().value)) > lateness) {
            tile->isFillFinished(true);
            tile->isTargetExpired(true);
        }
    }
}

}  // namespace Brindlewood::Tessellon

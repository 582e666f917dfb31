/*
 * Reacts to a beat reset by showing a hidden grid and getting its tiles ready for play. The grid
 * entity's ViewEnabled decides for the tiles as well: if it is already on, or there is no grid
 * entity, no tile is changed.
 */
#include "game/grid/ShowGridSystem.h"

#include "game/config/Configs.h"

namespace Brindlewood::Tessellon {

ShowGridSystem::ShowGridSystem(Contexts& contexts)
    : ReactiveSystem(contexts.signal, SignalMatcher::BeatTimeWasReset()),
      _game(contexts.game),
      _grid(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::GridView(), GameMatcher::ViewEnabled()}))),
      _tiles(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::TileView(), GameMatcher::ViewEnabled()}))) {}

void ShowGridSystem::Execute(std::vector<SignalEntity*>&) {
    if (_game.isLevelFinished() || _game.hasGameOver()) {
        return;
    }
    GameEntity* grid = _grid.GetSingleEntity();
    if (grid == nullptr || grid->viewEnabled().isEnabled) {
        return;
    }
    grid->ReplaceViewEnabled(true);
    const float delay = _game.gameConfig().value->enableTileTapDelay;
    _tiles.GetEntities(_buffer);
    for (GameEntity* tile : _buffer) {
        tile->ReplaceViewEnabled(true);
        tile->isNextTargetRequested(true);
        // Tiles become visible now but tappable only after the delay. The callback keeps a plain
        // pointer, so the tile entity must still exist when the wait ends.
        tile->AddWait(delay, [tile] { tile->isTileTapEnabled(true); });
    }
}

}  // namespace Brindlewood::Tessellon

/*
 * Reacts to a finished level by finding the single StageClearView entity and showing its banner
 * with the current level's number; without such a view nothing happens.
 */
#include "game/menu/ShowStageClearSystem.h"

#include "game/menu/StageClearView.h"

namespace Brindlewood::Tessellon {

ShowStageClearSystem::ShowStageClearSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::LevelFinished()),
      _game(contexts.game),
      _banners(contexts.game.GetGroup(GameMatcher::StageClearView())) {}

void ShowStageClearSystem::Execute(std::vector<GameEntity*>&) {
    if (GameEntity* banner = _banners.GetSingleEntity()) {
        banner->stageClearView().value->Show(_game.currentLevel().number);
    }
}

}  // namespace Brindlewood::Tessellon

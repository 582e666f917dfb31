/*
 * Requests a beat reset and a score reset, hides the game-over menus and destroys the handled
 * commands. CurrentLevel is left alone, so LoadLevelSystem puts the same level back and clears
 * GameOver when the reset is signalled.
 */
#include "game/level/RestartLevelSystem.h"

#include "game/config/Configs.h"
#include "game/shared/ViewSwitch.h"

namespace Brindlewood::Tessellon {

RestartLevelSystem::RestartLevelSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::RestartLevel()),
      _contexts(contexts),
      _gameOverMenus(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::GameOverMenu(), GameMatcher::ViewEnabled()}))) {}

void RestartLevelSystem::Execute(std::vector<CommandEntity*>& entities) {
    _contexts.command.CreateEntity()->AddResetBeatTime(
        BeatTime(1 - _contexts.game.gameConfig().value->countInBars, 1, 1));
    _contexts.command.CreateEntity()->isResetScore(true);
    ReplaceViewEnabled(_gameOverMenus, false);
    Engine::DestroyEntities(entities);
}

}  // namespace Brindlewood::Tessellon

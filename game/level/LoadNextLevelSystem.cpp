/*
 * Turns a LoadNextLevel command into a new level number plus requests for a score reset and a beat
 * reset; LoadLevelSystem loads the level once the beat reset has been signalled.
 */
#include "game/level/LoadNextLevelSystem.h"

#include "game/config/Configs.h"
#include "game/level/LevelNumbers.h"
#include "game/shared/ViewSwitch.h"

namespace Brindlewood::Tessellon {

LoadNextLevelSystem::LoadNextLevelSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::LoadNextLevel()),
      _contexts(contexts),
      _nextLevelMenus(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::NextLevelMenu(), GameMatcher::ViewEnabled()}))) {}

void LoadNextLevelSystem::Execute(std::vector<CommandEntity*>& entities) {
    GameContext& game = _contexts.game;
    game.ReplaceCurrentLevel(game.hasCurrentLevel() ? LevelNumbers::Next(game.currentLevel().number)
                                                    : 1);
    _contexts.command.CreateEntity()->isResetScore(true);
    // The level itself starts at bar 1, so a count-in of 2 bars resets the time to bar -1.
    _contexts.command.CreateEntity()->AddResetBeatTime(
        BeatTime(1 - game.gameConfig().value->countInBars, 1, 1));
    ReplaceViewEnabled(_nextLevelMenus, false);
    _contexts.signal.CreateEntity()->isLoadNextLevel(true);
    // Several commands in one batch advance the level once and are destroyed together.
    Engine::DestroyEntities(entities);
}

}  // namespace Brindlewood::Tessellon

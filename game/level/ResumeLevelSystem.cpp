/*
 * Rewinds to the bar in which the level was lost, recording that bar in ResumingLevel and
 * requesting a beat reset with the count-in ahead of it; no score reset is requested.
 */
#include "game/level/ResumeLevelSystem.h"

#include "game/config/Configs.h"
#include "game/shared/ViewSwitch.h"

namespace Brindlewood::Tessellon {

ResumeLevelSystem::ResumeLevelSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::ResumeLevel()),
      _contexts(contexts),
      _gameOverMenus(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::GameOverMenu(), GameMatcher::ViewEnabled()}))) {}

void ResumeLevelSystem::Execute(std::vector<CommandEntity*>& entities) {
    GameContext& game = _contexts.game;
    // GameOver must still be present here; LoadLevelSystem removes it after the reset. A loss in
    // bar 7 with a 2-bar count-in resumes at 7 and resets to 5.
    int32_t bar = game.gameOver().time.Bar();
    game.ReplaceResumingLevel(BeatTime(bar, 1, 1));
    _contexts.command.CreateEntity()->AddResetBeatTime(
        BeatTime(bar - game.gameConfig().value->countInBars, 1, 1));
    ReplaceViewEnabled(_gameOverMenus, false);
    Engine::DestroyEntities(entities);
}

}  // namespace Brindlewood::Tessellon

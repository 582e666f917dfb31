/*
 * Turns the progress bar's ViewEnabled on in answer to LevelLoaded, which LoadLevelSystem raises;
 * with no bar entity nothing happens.
 */
#include "game/level/ShowLevelProgressSystem.h"

namespace Brindlewood::Tessellon {

ShowLevelProgressSystem::ShowLevelProgressSystem(Contexts& contexts)
    : ReactiveSystem(contexts.signal, SignalMatcher::LevelLoaded()),
      _progressBar(contexts.game.GetGroup(GameMatcher::LevelProgressView())) {}

void ShowLevelProgressSystem::Execute(std::vector<SignalEntity*>&) {
    if (GameEntity* bar = _progressBar.GetSingleEntity()) {
        bar->ReplaceViewEnabled(true);
    }
}

}  // namespace Brindlewood::Tessellon

/*
 * Pushes the level number and the computed progress into the bar's view whenever BeatTime triggers
 * the system. A missing bar entity ends the step early.
 */
#include "game/level/UpdateLevelProgressSystem.h"

#include "game/level/LevelProgressView.h"
#include "game/shared/LevelUtils.h"

namespace Brindlewood::Tessellon {

UpdateLevelProgressSystem::UpdateLevelProgressSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::BeatTime()),
      _game(contexts.game),
      _progressBar(contexts.game.GetGroup(GameMatcher::LevelProgressView())) {}

void UpdateLevelProgressSystem::Execute(std::vector<GameEntity*>&) {
    GameEntity* bar = _progressBar.GetSingleEntity();
    if (bar == nullptr) {
        return;
    }
    LevelProgressView& view = *bar->levelProgressView().value;
    // Passing an unchanged number is cheap, as the view returns before touching its labels.
    view.SetCurrentLevel(_game.currentLevel().number);
    view.SetProgress(LevelUtils::GetCurrentProgress(_game));
}

}  // namespace Brindlewood::Tessellon

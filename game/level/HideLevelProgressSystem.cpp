/*
 * Sets ViewEnabled to false on the level progress bar through Hide, called once at initialization
 * and again when LevelFinished or GameOver triggers the system. Without a bar entity, Hide does
 * nothing.
 */
#include "game/level/HideLevelProgressSystem.h"

namespace Brindlewood::Tessellon {

HideLevelProgressSystem::HideLevelProgressSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::LevelFinished(), GameMatcher::GameOver()})),
      _progressBar(contexts.game.GetGroup(GameMatcher::LevelProgressView())) {}

void HideLevelProgressSystem::Initialize() {
    Hide();
}

void HideLevelProgressSystem::Execute(std::vector<GameEntity*>&) {
    Hide();
}

void HideLevelProgressSystem::Hide() {
    if (GameEntity* bar = _progressBar.GetSingleEntity()) {
        bar->ReplaceViewEnabled(false);
    }
}

}  // namespace Brindlewood::Tessellon

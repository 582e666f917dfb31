/*
 * Two reactive systems switch one view entity on when a level-loaded signal arrives and off when
 * LevelFinished or GameOver appears, by replacing its ViewEnabled value. The entity is fetched
 * from its group on each run, so both do nothing while it does not exist.
 */
#include "game/shared/LevelViewSystems.h"

namespace Brindlewood::Tessellon {

ShowViewOnLevelLoadedSystem::ShowViewOnLevelLoadedSystem(Contexts& contexts,
                                                         const Engine::Matcher& viewMatcher)
    : ReactiveSystem(contexts.signal, SignalMatcher::LevelLoaded()),
      _views(contexts.game.GetGroup(viewMatcher)) {}

void ShowViewOnLevelLoadedSystem::Execute(std::vector<SignalEntity*>&) {
    if (GameEntity* view = _views.GetSingleEntity()) {
        view->ReplaceViewEnabled(true);
    }
}

HideViewAtLevelEndSystem::HideViewAtLevelEndSystem(Contexts& contexts,
                                                   const Engine::Matcher& viewMatcher)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::LevelFinished(), GameMatcher::GameOver()})),
      _views(contexts.game.GetGroup(viewMatcher)) {}

// Without this, a view that starts enabled would be visible before the first level is loaded.
void HideViewAtLevelEndSystem::Initialize() {
    Hide();
}

void HideViewAtLevelEndSystem::Execute(std::vector<GameEntity*>&) {
    Hide();
}

void HideViewAtLevelEndSystem::Hide() {
    if (GameEntity* view = _views.GetSingleEntity()) {
        view->ReplaceViewEnabled(false);
    }
}

}  // namespace Brindlewood::Tessellon

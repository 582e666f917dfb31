/*
 * Registers a panel that opens and closes through its entity's ViewEnabled flag. The close button
 * does not hide it directly but creates an action entity, leaving the change of the flag to
 * whoever handles that click.
 */
#include "game/menu/NoAdsMenuView.h"

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace Brindlewood::Tessellon {

NoAdsMenuView::NoAdsMenuView(Engine::Button* closeButton, Contexts& contexts)
    : _closeButton(closeButton), _contexts(contexts) {
    if (_closeButton == nullptr) {
        throw Engine::SceneError("NoAdsMenuView: the close button is missing");
    }
}

void NoAdsMenuView::Awake() {
    _entity = _contexts.game.CreateEntity();
    _entity->AddNoAdsMenuView(this);
    _entity->AddViewEnabled(false);
    _entity->AddViewEnabledListener(this);
    ActionContext& action = _contexts.action;
    _closeButton->AddListener(
        [&action] { action.CreateEntity()->isClickCloseNoAdsMenuButton(true); });
    // The flag was set to false before the listener was added, so the object is deactivated here
    // to match it.
    object().SetActive(false);
}

void NoAdsMenuView::OnViewEnabled(GameEntity*, bool isEnabled) {
    object().SetActive(isEnabled);
}

}  // namespace Brindlewood::Tessellon

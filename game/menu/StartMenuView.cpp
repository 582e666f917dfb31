/*
 * Ties the start menu's buttons to the game's entities: a tap creates an action entity for systems
 * to react to, and visibility comes back through the ViewEnabled listener, which switches the
 * object on or off. The flag starts as false, so the menu waits to be shown.
 */
#include "game/menu/StartMenuView.h"

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"

namespace Brindlewood::Tessellon {

StartMenuView::StartMenuView(Fields fields, Contexts& contexts)
    : _fields(fields), _contexts(contexts) {
    if (_fields.playButton == nullptr || _fields.worldButton == nullptr ||
        _fields.noAdsButton == nullptr) {
        throw Engine::SceneError("StartMenuView: the play, world or no-ads button is missing");
    }
}

void StartMenuView::Awake() {
    _entity = _contexts.game.CreateEntity();
    _entity->AddStartMenuView(this);
    _entity->AddViewEnabled(false);
    _entity->AddViewEnabledListener(this);
    // The callbacks hold this context by reference, so it must outlive the buttons' listeners.
    ActionContext& action = _contexts.action;
    _fields.playButton->AddListener([&action] { action.CreateEntity()->isClickStartButton(true); });
    _fields.worldButton->AddListener(
        [&action] { action.CreateEntity()->isClickWorldButton(true); });
    _fields.noAdsButton->AddListener(
        [&action] { action.CreateEntity()->isClickNoAdsButton(true); });
    // The constructor accepts a null here, unlike for the other buttons, hence the check.
    if (_fields.syncButton != nullptr) {
        _fields.syncButton->AddListener(
            [&action] { action.CreateEntity()->isClickSyncButton(true); });
    }
}

void StartMenuView::OnViewEnabled(GameEntity*, bool isEnabled) {
    object().SetActive(isEnabled);
}

}  // namespace Brindlewood::Tessellon

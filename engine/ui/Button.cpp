/*
 * Lists a button in its scene's registry while it is enabled, runs its listeners on a click and
 * tints its target graphic in LateUpdate. Click and the tint both ask IsInteractable, so a button
 * that refuses clicks also gets the disabled tint.
 */
#include "engine/ui/Button.h"

#include <exception>
#include <string>

#include "engine/core/FatalError.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Brindlewood::Engine {

void Button::Awake() {
    if (_targetGraphic == nullptr) {
        _targetGraphic = object().GetBehaviour<Graphic>();
    }
}

void Button::OnEnable() {
    scene().Registry<Button>().Add(this);
}

void Button::OnDisable() {
    scene().Registry<Button>().Remove(this);
    // Forgets a press in progress, so the button does not come back with the pressed tint when
    // enabled again.
    _pressed = false;
}

bool Button::IsInteractable() const {
    return _interactable && isActiveAndEnabled() && CanvasGroup::InteractableAt(object());
}

void Button::AddListener(std::function<void()> listener) {
    if (listener) {
        _listeners.push_back(std::move(listener));
    }
}

void Button::RemoveAllListeners() {
    _listeners.clear();
}

bool Button::Click() {
    if (!IsInteractable()) {
        return false;
    }
    // A listener may change the listeners (a menu that rebinds its buttons): call a copy.
    std::vector<std::function<void()>> listeners = _listeners;
    for (auto& listener : listeners) {
        try {
            listener();
        } catch (const FatalError&) {
            // A FatalError ends the click at once; other standard exceptions are logged and the
            // remaining listeners still run.
            throw;
        } catch (const std::exception& e) {
            Log::Error("A click of the button \"" + object().name() + "\" failed: " + e.what());
        }
    }
    return true;
}

void Button::LateUpdate() {
    if (_targetGraphic == nullptr) {
        return;
    }
    // Disabled is tested first, so it wins over a press.
    _targetGraphic->SetStateTint(!IsInteractable() ? disabledTint
                                 : _pressed        ? pressedTint
                                                   : normalTint);
}

}  // namespace Brindlewood::Engine

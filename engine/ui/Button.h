#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace Brindlewood::Engine {

class Graphic;

// A tap target in an interface canvas. A touch (or the primary mouse button) that goes down
// on the button and comes up on it again fires the click once. Touches fall on the graphics
// (the button's own or its children's): the first button found from the graphic touched up
// through its parents takes them. While not interactable (or inside a group that is not)
// the button takes touches but fires nothing and looks disabled.
class Button : public Behaviour {
public:
    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Interactable itself and in every group around it.
    bool IsInteractable() const;

    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();
    int listenerCount() const { return static_cast<int>(_listeners.size()); }
    // Fires the click as a tap would: only when the button is interactable and active.
    // Returns whether it fired.
    bool Click();

    // The graphic that shows the button's state: the first graphic on its object unless set.
    Graphic* targetGraphic() const { return _targetGraphic; }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }

    // Looks multiplied with the target graphic's colour.
    Color normalTint = Color::White();
    Color pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // Called by the interface input.
    void SetPressed(bool pressed) { _pressed = pressed; }
    bool isPressed() const { return _pressed; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool _interactable = true;
    bool _pressed = false;
    Graphic* _targetGraphic = nullptr;
    std::vector<std::function<void()>> _listeners;
};

}  // namespace Brindlewood::Engine

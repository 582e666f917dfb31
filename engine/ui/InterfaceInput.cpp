/*
 * Turns touches and the mouse into presses held in a fixed table of slots, and presses into
 * clicks. Going down finds the button under the point and stores it with its object's serial.
 * Going up looks the slot up by finger or mouse, frees it, checks that the button still exists and
 * clicks it if the release point finds the same button.
 */
#include "engine/ui/InterfaceInput.h"

#include <algorithm>
#include <vector>

#include "engine/scene/CanvasViewport.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Brindlewood::Engine {

namespace {

// The last drawn graphic of the subtree under the point: children from the last, then the
// object's own graphics from the last added.
Graphic* HitInObject(const SceneObject& o, const SceneObject& canvasObject, Vector2 point) {
    if (!o.activeInHierarchy()) {
        return nullptr;
    }
    if (&o != &canvasObject && o.GetBehaviour<Canvas>() != nullptr) {
        return nullptr;  // a nested canvas is tested on its own
    }
    const auto& children = o.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (Graphic* hit = HitInObject(**it, canvasObject, point)) {
            return hit;
        }
    }
    const auto& behaviours = o.behaviours();
    for (auto it = behaviours.rbegin(); it != behaviours.rend(); ++it) {
        auto* graphic = dynamic_cast<Graphic*>(it->get());
        // The group test comes last because it climbs through the ancestors; it runs only for a
        // graphic that would otherwise take the point.
        if (graphic != nullptr && graphic->isActiveAndEnabled() && graphic->raycastTarget() &&
            graphic->canvasRect().Contains(point) && CanvasGroup::BlocksRaycastsAt(o)) {
            return graphic;
        }
    }
    return nullptr;
}

}  // namespace

Graphic* InterfaceInput::GraphicAt(Scene& scene, Vector2 canvasPoint) {
    // Hit in the reverse of the drawing order: highest sorting order first, and of equal
    // orders the one drawn later. Only runs when a touch begins or ends.
    const auto& canvases = scene.Registry<Canvas>().items();
    std::vector<const Canvas*> order(canvases.begin(), canvases.end());
    // Equal orders keep their registry order, so the backward walk tries the later one first:
    // orders 0, 5, 5 are tried as the second 5, the first 5, then 0.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const SceneObject& root = (*it)->object();
        if (Graphic* hit = HitInObject(root, root, canvasPoint)) {
            return hit;
        }
    }
    return nullptr;
}

Button* InterfaceInput::ButtonAt(Scene& scene, Vector2 canvasPoint) {
    Graphic* graphic = GraphicAt(scene, canvasPoint);
    if (graphic == nullptr) {
        return nullptr;
    }
    for (const SceneObject* o = &graphic->object(); o != nullptr; o = o->parent()) {
        // A disabled button is passed over and the climb goes on to one above it.
        if (Button* button = o->GetBehaviour<Button>();
            button != nullptr && button->isActiveAndEnabled()) {
            return button;
        }
        // The canvas's own object has had its button checked by now; stopping here keeps a press
        // in a nested canvas from reaching a button of the canvas around it.
        if (o->GetBehaviour<Canvas>() != nullptr) {
            break;
        }
    }
    return nullptr;
}

void InterfaceInput::Process(Scene& scene, const Input& input, Vector2 windowSize) {
    const CanvasViewport viewport = CanvasViewport::Fit(windowSize.x, windowSize.y);
    for (int i = 0; i < input.touchCount(); ++i) {
        const Touch& touch = input.GetTouch(i);
        const Vector2 point = viewport.TargetToCanvas(touch.position);
        switch (touch.phase) {
            case TouchPhase::Began:
                Down(scene, false, touch.fingerId, point);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                Up(scene, false, touch.fingerId, point, touch.phase == TouchPhase::Canceled);
                break;
            // Other phases change nothing, so a finger may slide off a button and back and still
            // click: only the release point counts.
            default:
                break;
        }
    }
    const Vector2 mouse = viewport.TargetToCanvas(input.mousePosition());
    // A release belongs to an earlier press: handle it before a new one.
    if (input.GetMouseButtonUp(0)) {
        Up(scene, true, 0, mouse, false);
    }
    if (input.GetMouseButtonDown(0)) {
        Down(scene, true, 0, mouse);
    }
}

void InterfaceInput::Reset() {
    for (Press& press : _presses) {
        press = Press{};
    }
}

InterfaceInput::Press* InterfaceInput::Find(bool mouse, int64_t fingerId) {
    for (Press& press : _presses) {
        // Down clears an old press of the same key, so at most one slot matches. For the mouse the
        // finger number is ignored.
        if (press.active && press.mouse == mouse && (mouse || press.fingerId == fingerId)) {
            return &press;
        }
    }
    return nullptr;
}

bool InterfaceInput::StillThere(Scene& scene, const Press& press) {
    // The stored pointer is followed only after it is found among the registered buttons, as it
    // may be dangling. The serial then tells the pressed button from a new one at a reused
    // address.
    const auto& buttons = scene.Registry<Button>().items();
    return std::find(buttons.begin(), buttons.end(), press.button) != buttons.end() &&
           press.button->object().serial() == press.objectSerial;
}

void InterfaceInput::Down(Scene& scene, bool mouse, int64_t fingerId, Vector2 canvasPoint) {
    // A second down with no release in between replaces the old press without a click.
    if (Press* old = Find(mouse, fingerId)) {
        if (StillThere(scene, *old)) {
            old->button->SetPressed(false);
        }
        *old = Press{};
    }
    Button* button = ButtonAt(scene, canvasPoint);
    if (button == nullptr) {
        return;
    }
    // The table has one slot more than the touch limit, which leaves room for the mouse. With none
    // free the press is dropped.
    for (Press& press : _presses) {
        if (!press.active) {
            press = {true, mouse, fingerId, button, button->object().serial()};
            button->SetPressed(button->IsInteractable());
            return;
        }
    }
}

void InterfaceInput::Up(Scene& scene, bool mouse, int64_t fingerId, Vector2 canvasPoint,
                        bool canceled) {
    Press* press = Find(mouse, fingerId);
    if (press == nullptr) {
        return;
    }
    // The slot is copied and freed first, so the loop below finds only other presses.
    const Press ended = *press;
    *press = Press{};
    if (!StillThere(scene, ended)) {
        return;
    }
    // Two fingers can hold one button; it stays pressed until the last of them lifts.
    bool stillPressed = false;
    for (const Press& other : _presses) {
        stillPressed = stillPressed || (other.active && other.button == ended.button);
    }
    if (!stillPressed) {
        ended.button->SetPressed(false);
    }
    // The click comes last, since what it runs may destroy the button; nothing here uses the
    // button afterwards.
    if (!canceled && ButtonAt(scene, canvasPoint) == ended.button) {
        ended.button->Click();
    }
}

}  // namespace Brindlewood::Engine

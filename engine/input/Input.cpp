/*
 * Turns the events fed between two frames into the state that a whole frame reads. Touches sit
 * packed at the front of a fixed array in the order they began, while each mouse button and key is
 * a ButtonState that queues its own edges. BeginFrame must run before a frame's events: it drops
 * touches whose end was shown and brings in moves and ends held back earlier. The feeding calls
 * then change phases directly, or set pending flags when a touch still shows Began.
 */
#include "engine/input/Input.h"

#include <stdexcept>
#include <string>

namespace Brindlewood::Engine {

// Compacts the touches in place while advancing them. With three touches and the first one ended,
// slots 1 and 2 move to 0 and 1 and the count becomes 2.
void Input::BeginFrame() {
    int kept = 0;
    for (int i = 0; i < _touchCount; ++i) {
        TouchPhase phase = _touches[i].touch.phase;
        // An end phase here was set before this call, so its frame has passed. A touch with a
        // waiting end still has phase Began and survives.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
            continue;
        }
        if (kept != i) {
            _touches[kept] = _touches[i];
        }
        TouchSlot& slot = _touches[kept++];
        // A waiting end wins over a waiting move, because endPosition is the newer position.
        if (slot.endPending) {
            slot.touch.phase = slot.endCanceled ? TouchPhase::Canceled : TouchPhase::Ended;
            slot.touch.position = slot.endPosition;
            slot.endPending = false;
            slot.movePending = false;
        } else if (slot.movePending) {
            slot.touch.phase = TouchPhase::Moved;
            slot.touch.position = slot.movePosition;
            slot.movePending = false;
        } else {
            // This also takes a touch out of Began, after which moves and ends apply at once.
            slot.touch.phase = TouchPhase::Stationary;
        }
    }
    _touchCount = kept;
    for (ButtonState& button : _mouseButtons) {
        button.BeginFrame();
    }
    for (ButtonState& key : _keys) {
        key.BeginFrame();
    }
}

// Skipping finished slots lets an ended touch and a new one with the same finger id share a frame.
// The pointer holds only until BeginFrame packs the array.
Input::TouchSlot* Input::FindLiveTouch(int64_t fingerId) {
    for (int i = 0; i < _touchCount; ++i) {
        if (!_touches[i].finished && _touches[i].touch.fingerId == fingerId) {
            return &_touches[i];
        }
    }
    return nullptr;
}

void Input::TouchBegan(int64_t fingerId, Vector2 position) {
    if (TouchSlot* previous = FindLiveTouch(fingerId)) {
        // The platform lost the lift of this finger: end the old touch, start a new one.
        EndTouch(*previous, previous->touch.position, false);
    }
    // Finished touches keep their slot until BeginFrame, so they count here too. Moves and ends of
    // an ignored finger find no slot and do nothing.
    if (_touchCount == kMaxTouches) {
        return;
    }
    TouchSlot& slot = _touches[_touchCount++];
    // The slot may still carry flags from an earlier touch, since shrinking the count clears
    // nothing.
    slot = TouchSlot{};
    slot.touch = Touch{fingerId, TouchPhase::Began, position};
}

void Input::TouchMoved(int64_t fingerId, Vector2 position) {
    TouchSlot* slot = FindLiveTouch(fingerId);
    if (!slot) {
        return;
    }
    // Later moves overwrite the waiting one. Began at x 10 with moves to 12 and 20 shows 10 in
    // this frame and 20 in the next.
    if (slot->touch.phase == TouchPhase::Began) {
        slot->movePending = true;
        slot->movePosition = position;
        return;
    }
    slot->touch.phase = TouchPhase::Moved;
    slot->touch.position = position;
}

void Input::TouchEnded(int64_t fingerId, Vector2 position) {
    if (TouchSlot* slot = FindLiveTouch(fingerId)) {
        EndTouch(*slot, position, false);
    }
}

void Input::TouchCanceled(int64_t fingerId) {
    if (TouchSlot* slot = FindLiveTouch(fingerId)) {
        // A cancel brings no position, so the last one known is used, including a move not yet
        // shown.
        EndTouch(*slot, slot->movePending ? slot->movePosition : slot->touch.position, true);
    }
}

void Input::EndTouch(TouchSlot& slot, Vector2 position, bool canceled) {
    slot.finished = true;
    // The phase stays Began here. The next BeginFrame shows the end and the one after removes the
    // slot.
    if (slot.touch.phase == TouchPhase::Began) {
        slot.endPending = true;
        slot.endCanceled = canceled;
        slot.endPosition = position;
        return;
    }
    slot.touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    slot.touch.position = position;
}

const Touch& Input::GetTouch(int index) const {
    if (index < 0 || index >= _touchCount) {
        throw std::out_of_range("touch index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(_touchCount - 1) + " (" +
                                std::to_string(_touchCount) + " touches this frame)");
    }
    return _touches[index].touch;
}

void Input::MouseMoved(Vector2 position) {
    _mousePosition = position;
}

// The position is taken even when the button number is out of range.
void Input::MouseButtonPressed(int button, Vector2 position) {
    _mousePosition = position;
    if (button >= 0 && button < kMouseButtonCount) {
        _mouseButtons[button].Press();
    }
}

void Input::MouseButtonReleased(int button, Vector2 position) {
    _mousePosition = position;
    if (button >= 0 && button < kMouseButtonCount) {
        _mouseButtons[button].Release();
    }
}

// Gives -1 for Key::Count and for values cast from outside the enum, which callers then ignore or
// read as not pressed.
int Input::KeyIndex(Key key) {
    int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCount ? index : -1;
}

void Input::KeyPressed(Key key) {
    if (int index = KeyIndex(key); index >= 0) {
        _keys[index].Press();
    }
}

void Input::KeyReleased(Key key) {
    if (int index = KeyIndex(key); index >= 0) {
        _keys[index].Release();
    }
}

// Goes through the usual end and release paths, so a touch or button that began in this frame
// still shows that first and its end in the next.
void Input::ReleaseAll() {
    for (int i = 0; i < _touchCount; ++i) {
        TouchSlot& slot = _touches[i];
        if (!slot.finished) {
            EndTouch(slot, slot.movePending ? slot.movePosition : slot.touch.position, true);
        }
    }
    for (ButtonState& button : _mouseButtons) {
        button.Release();
    }
    for (ButtonState& key : _keys) {
        key.Release();
    }
}

// Unlike ReleaseAll, this shows no end or release to the game. The mouse position stays as it was.
void Input::Reset() {
    _touchCount = 0;
    for (ButtonState& button : _mouseButtons) {
        button.Reset();
    }
    for (ButtonState& key : _keys) {
        key.Reset();
    }
}

// The range test comes first, so an unknown button reads as false without touching the array.
bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtonCount && _mouseButtons[button].wentDown();
}

bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtonCount && _mouseButtons[button].held();
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtonCount && _mouseButtons[button].wentUp();
}

bool Input::GetKeyDown(Key key) const {
    int index = KeyIndex(key);
    return index >= 0 && _keys[index].wentDown();
}

bool Input::GetKey(Key key) const {
    int index = KeyIndex(key);
    return index >= 0 && _keys[index].held();
}

bool Input::GetKeyUp(Key key) const {
    int index = KeyIndex(key);
    return index >= 0 && _keys[index].wentUp();
}

}  // namespace Brindlewood::Engine

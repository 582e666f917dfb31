/*
 * Plays a list of timed events into an Input. _next splits the list: events before it were
 * delivered, those from it on are waiting. The builder calls insert among the waiting events by
 * time, Deliver moves _next forward as frames pass, and Forget may then cut off the delivered
 * part.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

namespace Brindlewood::Engine {

void ScriptedInput::Add(const ScriptedInputEvent& event) {
    // upper_bound lands behind events of equal time, which keeps their order. Starting at _next
    // keeps a late event out of the delivered part: with times 1, 2, 3 and two delivered, a new
    // event at 1.5 goes just before 3.
    auto it = std::upper_bound(
        _events.begin() + static_cast<std::ptrdiff_t>(_next), _events.end(), event.time,
        [](double time, const ScriptedInputEvent& other) { return time < other.time; });
    _events.insert(it, event);
}

ScriptedInput& ScriptedInput::Tap(double time, Vector2 position, double holdSeconds) {
    // Ids count up from 1, and a hand-picked id equal to one of them acts as the same finger.
    int64_t finger = _nextFingerId++;
    TouchDown(time, finger, position);
    // With a hold of 0 both events have the same time, and the down stays first because it was
    // added first.
    return TouchUp(time + holdSeconds, finger, position);
}

ScriptedInput& ScriptedInput::TouchDown(double time, int64_t fingerId, Vector2 position) {
    Add({time, ScriptedInputEvent::Kind::TouchDown, fingerId, position});
    return *this;
}

ScriptedInput& ScriptedInput::TouchMove(double time, int64_t fingerId, Vector2 position) {
    Add({time, ScriptedInputEvent::Kind::TouchMove, fingerId, position});
    return *this;
}

ScriptedInput& ScriptedInput::TouchUp(double time, int64_t fingerId, Vector2 position) {
    Add({time, ScriptedInputEvent::Kind::TouchUp, fingerId, position});
    return *this;
}

ScriptedInput& ScriptedInput::Click(double time, Vector2 position, double holdSeconds, int button) {
    Add({time, ScriptedInputEvent::Kind::MouseDown, 0, position, button});
    Add({time + holdSeconds, ScriptedInputEvent::Kind::MouseUp, 0, position, button});
    return *this;
}

ScriptedInput& ScriptedInput::KeyPress(double time, Key key, double holdSeconds) {
    Add({time, ScriptedInputEvent::Kind::KeyDown, 0, {}, 0, key});
    Add({time + holdSeconds, ScriptedInputEvent::Kind::KeyUp, 0, {}, 0, key});
    return *this;
}

// Turning keeping back on does not restore events already dropped.
void ScriptedInput::SetKeepDelivered(bool keep) {
    _keepDelivered = keep;
    Forget();
}

int ScriptedInput::Deliver(Input& input, double frameTime) {
    int delivered = 0;
    // The end time is included: with events at 0.05, 0.10 and 0.12, a frame time of 0.10 delivers
    // two.
    while (_next < _events.size() && _events[_next].time <= frameTime) {
        Apply(input, _events[_next++]);
        ++delivered;
    }
    Forget();
    return delivered;
}

void ScriptedInput::Forget() {
    // Erasing shifts the waiting events to the front, so _next must return to 0 or some would be
    // skipped.
    if (!_keepDelivered && _next > 0) {
        // The list keeps its capacity: a steady run reuses it and allocates nothing.
        _events.erase(_events.begin(), _events.begin() + static_cast<std::ptrdiff_t>(_next));
        _next = 0;
    }
}

// Moves only the read position. The Input fed so far is untouched, and new taps continue the
// finger id count.
void ScriptedInput::Rewind() {
    _next = 0;
}

void ScriptedInput::Apply(Input& input, const ScriptedInputEvent& event) {
    using Kind = ScriptedInputEvent::Kind;
    switch (event.kind) {
        case Kind::TouchDown:
            input.TouchBegan(event.fingerId, event.position);
            break;
        case Kind::TouchMove:
            input.TouchMoved(event.fingerId, event.position);
            break;
        case Kind::TouchUp:
            input.TouchEnded(event.fingerId, event.position);
            break;
        case Kind::MouseMove:
            input.MouseMoved(event.position);
            break;
        case Kind::MouseDown:
            input.MouseButtonPressed(event.button, event.position);
            break;
        case Kind::MouseUp:
            input.MouseButtonReleased(event.button, event.position);
            break;
        case Kind::KeyDown:
            input.KeyPressed(event.key);
            break;
        case Kind::KeyUp:
            input.KeyReleased(event.key);
            break;
    }
}

}  // namespace Brindlewood::Engine

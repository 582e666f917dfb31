#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"

namespace Brindlewood::Engine {

// One input event of a script, at a time in seconds on the caller's frame clock.
struct ScriptedInputEvent {
    enum class Kind {
        TouchDown,
        TouchMove,
        TouchUp,
        MouseMove,
        MouseDown,
        MouseUp,
        KeyDown,
        KeyUp
    };

    double time = 0.0;
    Kind kind = Kind::TouchDown;
    int64_t fingerId = 0;  // touches
    Vector2 position;      // touches and mouse: window pixels
    int button = 0;        // mouse
    Key key = Key::Space;  // keys
};

// Timed input for tests and headless runs. Each frame, after Input::BeginFrame(), Deliver()
// hands the input every event whose time lies in (previous frame time, this frame time]; the
// first frame takes every event up to its time. Events of equal time keep the order they were
// added in. An event added for a time that an earlier frame already passed goes to the next
// frame, since it cannot be delivered in the past.
//
// A script keeps its delivered events so that it can be rewound and looked at afterwards; a
// long headless run that only adds events as it goes lets them go (SetKeepDelivered(false)),
// so its memory stays that of the events still to come.
class ScriptedInput {
public:
    // Whether delivered events are kept (the default); turning it off lets the delivered ones
    // go at once.
    void SetKeepDelivered(bool keep);

    void Add(const ScriptedInputEvent& event);

    // A finger down at a time and up holdSeconds later, with a finger id of its own.
    ScriptedInput& Tap(double time, Vector2 position, double holdSeconds = 0.0);
    ScriptedInput& TouchDown(double time, int64_t fingerId, Vector2 position);
    ScriptedInput& TouchMove(double time, int64_t fingerId, Vector2 position);
    ScriptedInput& TouchUp(double time, int64_t fingerId, Vector2 position);
    // A mouse button down and up holdSeconds later at one position (0 is the primary button).
    ScriptedInput& Click(double time, Vector2 position, double holdSeconds = 0.0, int button = 0);
    ScriptedInput& KeyPress(double time, Key key, double holdSeconds = 0.0);

    // Delivers the events of the frame that ends at frameTime; returns how many it delivered.
    int Deliver(Input& input, double frameTime);
    // Starts over: the next frame is a first frame again and every event kept is delivered
    // anew.
    void Rewind();

    bool finished() const { return _next == _events.size(); }
    // The events kept: all of them, or, not keeping the delivered ones, those still to come.
    const std::vector<ScriptedInputEvent>& events() const { return _events; }

private:
    static void Apply(Input& input, const ScriptedInputEvent& event);
    // Lets the delivered events go unless they are kept.
    void Forget();

    std::vector<ScriptedInputEvent> _events;
    size_t _next = 0;
    int64_t _nextFingerId = 1;
    bool _keepDelivered = true;
};

}  // namespace Brindlewood::Engine

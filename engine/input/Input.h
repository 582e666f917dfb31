#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/ButtonState.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace Brindlewood::Engine {

// The touches, mouse and keys of the current frame. The platform starts each frame with
// BeginFrame() and then feeds the events that happened since the previous one; the game reads
// the state during the frame. Positions are window pixels, origin top-left, y down.
//
// Nothing is lost between frames: a touch shows Began in exactly one frame and Ended (or
// Canceled) in exactly one later frame, then disappears; a tap that begins and ends between two
// frames shows Began in the next frame and Ended in the one after. Buttons and keys work the
// same way: a click between two frames "went down" in the next frame and "went up" in the one
// after. Fixed-size state: no heap use after construction.
class Input {
public:
    // More fingers than this at once are ignored until some lift.
    static constexpr int kMaxTouches = 16;
    // Mouse buttons by number: 0 primary, 1 secondary, 2 middle, 3 and 4 the side buttons.
    static constexpr int kMouseButtonCount = 5;

    // --- Feeding (the platform, scripted input, tests) ---
    void BeginFrame();
    void TouchBegan(int64_t fingerId, Vector2 position);
    void TouchMoved(int64_t fingerId, Vector2 position);
    void TouchEnded(int64_t fingerId, Vector2 position);
    void TouchCanceled(int64_t fingerId);
    void MouseMoved(Vector2 position);
    void MouseButtonPressed(int button, Vector2 position);
    void MouseButtonReleased(int button, Vector2 position);
    void KeyPressed(Key key);
    void KeyReleased(Key key);
    // Cancels every touch and releases every button and key, as seen in the coming frames (the
    // window lost focus and their releases will never arrive).
    void ReleaseAll();
    // Forgets everything at once: no touches, nothing held. Device settings are kept.
    void Reset();
    void SetTouchSupported(bool supported) { _touchSupported = supported; }
    void SetMultiTouchEnabled(bool enabled) { _multiTouchEnabled = enabled; }

    // --- Reading (the game) ---
    int touchCount() const { return _touchCount; }
    // The touch at an index below touchCount(), in the order the touches began. Throws
    // std::out_of_range for other indices.
    const Touch& GetTouch(int index) const;
    bool touchSupported() const { return _touchSupported; }
    bool multiTouchEnabled() const { return _multiTouchEnabled; }

    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return _mousePosition; }

    bool GetKeyDown(Key key) const;
    bool GetKey(Key key) const;
    bool GetKeyUp(Key key) const;

private:
    struct TouchSlot {
        Touch touch;
        // An end that arrived while the touch still shows Began: shown in the next frame.
        bool endPending = false;
        bool endCanceled = false;
        Vector2 endPosition;
        // A move that arrived while the touch shows Began: the Began frame keeps the first
        // position, the move shows in the next frame.
        bool movePending = false;
        Vector2 movePosition;
        // Its end has arrived: later events for the finger belong to a new touch.
        bool finished = false;
    };

    TouchSlot* FindLiveTouch(int64_t fingerId);
    void EndTouch(TouchSlot& slot, Vector2 position, bool canceled);
    static int KeyIndex(Key key);

    std::array<TouchSlot, kMaxTouches> _touches{};
    int _touchCount = 0;
    bool _touchSupported = false;
    bool _multiTouchEnabled = true;
    std::array<ButtonState, kMouseButtonCount> _mouseButtons{};
    Vector2 _mousePosition;
    std::array<ButtonState, kKeyCount> _keys{};
};

}  // namespace Brindlewood::Engine

#pragma once

#include <array>
#include <cstdint>

namespace Brindlewood::Engine {

// A mouse button or key across frames. Presses and releases arrive as edges between frames; a
// frame shows at most one press and one release, and never a release right after a press of the
// same frame. Edges that do not fit wait for later frames in order, so a press and release that
// both happen between two frames show as "went down" in one frame and "went up" in the next.
class ButtonState {
public:
    void BeginFrame();
    void Press();
    void Release();
    // Forgets every edge and shows the button up.
    void Reset();

    bool wentDown() const { return _wentDown; }
    bool held() const { return _held; }
    bool wentUp() const { return _wentUp; }

private:
    // Applies an edge to this frame, or returns false when it must wait for the next.
    bool TryApply(bool press);
    void Enqueue(bool press);

    static constexpr int kMaxPending = 16;

    bool _held = false;
    bool _wentDown = false;
    bool _wentUp = false;
    // When the queue overflows a whole press-and-release is dropped: the press, then this release.
    bool _dropNextRelease = false;
    // Waiting edges, oldest first: true is a press.
    std::array<bool, kMaxPending> _pending{};
    uint8_t _pendingStart = 0;
    uint8_t _pendingCount = 0;
};

}  // namespace Brindlewood::Engine

#pragma once

#include <cstdint>

namespace Brindlewood::Engine {

// Frames shown one after another, each for the same time, stepped once per frame without a
// coroutine (so a short animation that starts often costs no allocation). Timed like a sequence
// that waits: the frame a book is started in is not counted, and each new frame's time is
// counted from the next frame on.
class FlipBook {
public:
    // Shows `first` now, then each index up to `end - 1`; the book ends on leaving the last
    // (at once when `first >= end`).
    void Start(int first, int end, float frameSeconds, int64_t gameFrame);
    void Stop() { _playing = false; }
    // Moves on by this game frame's delta. True when the page turned: then index() is the new
    // frame, or the book has ended (playing() false).
    bool Step(float deltaTime, int64_t gameFrame);

    bool playing() const { return _playing; }
    // The frame showing; only meaningful while playing() (after the end it is `end`).
    int index() const { return _index; }

private:
    bool _playing = false;
    int _index = 0;
    int _end = 0;
    float _frameSeconds = 0.0f;
    double _remaining = 0.0;
    int64_t _startFrame = 0;
};

}  // namespace Brindlewood::Engine

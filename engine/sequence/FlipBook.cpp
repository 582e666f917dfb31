#include "engine/sequence/FlipBook.h"

namespace Brindlewood::Engine {

namespace {

// Frame deltas that add up to a frame's time on paper may miss it by a rounding.
constexpr double kTolerance = 1e-6;

}  // namespace

void FlipBook::Start(int first, int end, float frameSeconds, int64_t gameFrame) {
    _playing = first < end;
    _index = first;
    _end = end;
    _frameSeconds = frameSeconds;
    _remaining = frameSeconds;
    _startFrame = gameFrame;
}

bool FlipBook::Step(float deltaTime, int64_t gameFrame) {
    if (!_playing || gameFrame == _startFrame) {
        return false;
    }
    _remaining -= static_cast<double>(deltaTime);
    if (_remaining > kTolerance) {
        return false;
    }
    ++_index;
    _playing = _index < _end;
    _remaining = _frameSeconds;
    return true;
}

}  // namespace Brindlewood::Engine

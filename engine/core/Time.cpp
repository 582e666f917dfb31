#include "engine/core/Time.h"

namespace Brindlewood::Engine {

void Time::BeginFrame(float unscaledDelta) {
    if (!(unscaledDelta >= 0.0f)) {
        unscaledDelta = 0.0f;  // a clock that went backwards (or NaN) must not run time back
    }
    _unscaledDeltaTime = unscaledDelta;
    _deltaTime = unscaledDelta * _timeScale;
    // Sums are kept in double so that hours of frames do not drift; readers get floats.
    _unscaledAccumulated += unscaledDelta;
    _timeAccumulated += static_cast<double>(_deltaTime);
    _unscaledTime = static_cast<float>(_unscaledAccumulated);
    _time = static_cast<float>(_timeAccumulated);
    ++_frameCount;
}

void Time::Reset() {
    _time = 0.0f;
    _deltaTime = 0.0f;
    _unscaledTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _timeAccumulated = 0.0;
    _unscaledAccumulated = 0.0;
    _frameCount = 0;
}

}  // namespace Brindlewood::Engine

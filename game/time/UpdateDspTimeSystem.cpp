/*
 * Publishes the smoothed audio time each frame, then uses the same raw reading to refine the
 * offset between audio and frame clocks. RealTime should already hold this frame's time when
 * Execute runs, since the offset pairs it with that reading.
 */
#include "game/time/UpdateDspTimeSystem.h"

#include <algorithm>
#include <cmath>

namespace Brindlewood::Tessellon {

UpdateDspTimeSystem::UpdateDspTimeSystem(Contexts& contexts, ClockSource clocks)
    : _game(contexts.game), _clocks(std::move(clocks)) {}

void UpdateDspTimeSystem::Initialize() {
    // Execute reads DspTime before replacing it, so the component must exist by then.
    _game.ReplaceDspTime(_clocks.dspTime());
}

void UpdateDspTimeSystem::Execute() {
    const double raw = _clocks.dspTime();
    double candidate = raw;
    // A move under 1 ms counts as standing still. The first frame has no previous reading and
    // takes the raw one.
    if (_previousDspTime && std::fabs(static_cast<float>(raw - *_previousDspTime)) < 0.001f) {
        candidate = CalculateSmoothDspTime();
    }
    const double current = _game.dspTime().smoothDspTime;
    // The negated comparison also turns a NaN candidate into the current time.
    if (!(candidate >= current)) {
        candidate = current;
    }
    _game.ReplaceDspTime(candidate);
    if (_previousDspTime) {
        _previousDspDelta = raw - *_previousDspTime;
    }
    _previousDspTime = raw;
    UpdateHeardTimeOffset(raw);
}

void UpdateDspTimeSystem::UpdateHeardTimeOffset(double raw) {
    if (!_game.hasRealTime()) {
        return;
    }
    constexpr double kDrift = 1e-4;  // clocks of sound cards and computers differ by less
    const double now = _game.realTime().time;
    // While the step is 0 both bounds coincide, and the offset is simply this frame's now - raw.
    const double step = _clocks.dspClockStep ? std::max(0.0, _clocks.dspClockStep()) : 0.0;
    const double upper = now - raw;
    const double lower = upper - step;
    if (!_offsetUpper) {
        _offsetUpper = upper;
        _offsetLower = lower;
    } else {
        const double widen = kDrift * std::max(0.0, now - _offsetSeenAt);
        // With a 0.02 s step, now 10.000 and raw 9.990 give bounds -0.010..0.010. At now 10.016
        // with raw unchanged they narrow to about 0.006..0.010, so the offset moves from 0 to
        // about 0.008.
        double newUpper = std::min(*_offsetUpper + widen, upper);
        double newLower = std::max(_offsetLower - widen, lower);
        if (newLower > newUpper) {  // the clocks jumped: start over from this frame
            newUpper = upper;
            newLower = lower;
        }
        _offsetUpper = newUpper;
        _offsetLower = newLower;
    }
    _offsetSeenAt = now;
    _game.ReplaceHeardTimeOffset((*_offsetUpper + _offsetLower) / 2.0);
}

double UpdateDspTimeSystem::CalculateSmoothDspTime() const {
    const double smooth = _game.dspTime().smoothDspTime;
    const double delta = static_cast<double>(_clocks.unscaledDeltaTime());
    if (_previousDspTime && smooth + delta < *_previousDspTime + _previousDspDelta - 0.001) {
        return smooth + delta;
    }
    return smooth;
}

}  // namespace Brindlewood::Tessellon

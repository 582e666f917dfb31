#include "game/time/UpdateDspTimeSystem.h"

#include <cmath>

namespace Brindlewood::Tessellon {

UpdateDspTimeSystem::UpdateDspTimeSystem(Contexts& contexts, ClockSource clocks)
    : _game(contexts.game), _clocks(std::move(clocks)) {}

void UpdateDspTimeSystem::Initialize() {
    _game.ReplaceDspTime(_clocks.dspTime());
}

void UpdateDspTimeSystem::Execute() {
    const double raw = _clocks.dspTime();
    double candidate = raw;
    if (_previousDspTime && std::fabs(static_cast<float>(raw - *_previousDspTime)) < 0.001f) {
        candidate = CalculateSmoothDspTime();
    }
    const double current = _game.dspTime().smoothDspTime;
    if (!(candidate >= current)) {
        candidate = current;
    }
    _game.ReplaceDspTime(candidate);
    if (_previousDspTime) {
        _previousDspDelta = raw - *_previousDspTime;
    }
    _previousDspTime = raw;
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

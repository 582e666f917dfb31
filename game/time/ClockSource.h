#pragma once

#include <functional>

namespace Brindlewood::Tessellon {

// Where the clock systems read the platform's clocks: the audio engine's DSP clock and the
// engine's unscaled frame delta. The game uses Engine(); tests give their own readings.
struct ClockSource {
    std::function<double()> dspTime;
    std::function<float()> unscaledDeltaTime;

    static ClockSource Engine();
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <functional>

namespace Brindlewood::Engine {
class AudioEngine;
class Time;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// Where the clock systems read the platform's clocks: the audio engine's DSP clock (the place
// in the mix being heard), the engine's unscaled frame delta, and the step the DSP clock moves
// by at once (seconds; 0 or none when it is exact whenever read). The game reads its own
// services through Of(); tests give their own readings.
struct ClockSource {
    std::function<double()> dspTime;
    std::function<float()> unscaledDeltaTime;
    std::function<double()> dspClockStep;

    static ClockSource Of(Engine::AudioEngine& audio, const Engine::Time& time);
};

}  // namespace Brindlewood::Tessellon

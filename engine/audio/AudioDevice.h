#pragma once

#include <cstdint>
#include <string_view>

namespace Brindlewood::Engine {

// Where the mix goes. A device pulls buffers from an AudioMixer on its own schedule and plays
// them some time later; together these say where the sound being heard is in the mix, which
// is the audio clock the game reads (AudioEngine::dspTime).
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::string_view name() const = 0;
    // Frames per buffer the device asks the mixer for.
    virtual int bufferFrames() const = 0;
    // Frames mixed but not yet played out at the moment a buffer has just been mixed: the
    // buffer itself and whatever the device still holds ahead of its output.
    virtual int64_t queuedFrames() const = 0;
    // Seconds from the device's output to the ear, beyond the frames it queues (converters,
    // the system's mixer, a wireless link); 0 where nothing more is known.
    virtual double outputLatency() const = 0;
    // Frames the audio clock moves by at once; 0 when the clock is exact whenever it is read.
    virtual int clockStepFrames() const = 0;
};

}  // namespace Brindlewood::Engine

#pragma once

#include <string_view>

namespace Brindlewood::Engine {

// Where the mix goes. A device pulls buffers from an AudioMixer on its own schedule; the
// audio clock advances by one buffer each time.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::string_view name() const = 0;
    // Frames per buffer: the step of the audio clock.
    virtual int bufferFrames() const = 0;
    // Seconds from mixing a frame to hearing it (an estimate; 0 where nothing is heard).
    virtual double outputLatency() const = 0;
};

}  // namespace Brindlewood::Engine

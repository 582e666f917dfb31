#pragma once

namespace Brindlewood::Tessellon {

// A view that pulses once per count of the music; duration is the length of one count.
class IPulserView {
public:
    virtual ~IPulserView() = default;
    virtual void Pulse(float duration) = 0;
};

}  // namespace Brindlewood::Tessellon

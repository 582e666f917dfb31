#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace Brindlewood::Engine {

class AudioMixer;

// Turns the browser's reports of its output latency into the figure the heard clock uses. The
// first report taken is the first whole one made while the page's audio runs (before that the
// page reports nothing useful, and a browser measures its output only once sound flows; one that
// never does is taken as it stands after kSettleSeconds of running). After that a report that
// differs from the figure aimed at by more than kDeadBand becomes the new aim, and the figure
// glides toward it at kSlewPerSecond, so the heard clock never jumps under sounds already
// scheduled against it.
class OutputLatencyFilter {
public:
    static constexpr double kDeadBand = 0.002;       // seconds
    static constexpr double kSlewPerSecond = 0.001;  // seconds of latency per second of time
    static constexpr double kSettleSeconds = 2.0;

    struct Report {
        double seconds = 0.0;
        bool running = false;  // the page's audio runs
        bool whole = false;    // the output's own part is measured already
    };

    // One report at time `now` (seconds). True when this report is the first one taken.
    bool Read(const Report& report, double now);
    // The figure in use at `now` (not before the last Read); 0 until a report has been taken.
    double At(double now) const;
    bool taken() const { return _taken; }

private:
    bool _taken = false;
    bool _running = false;
    double _runningSince = 0.0;
    double _from = 0.0;  // the figure at _fromTime
    double _fromTime = 0.0;
    double _aim = 0.0;
};

// SDL's audio subsystem, started while the object lives. Ending it waits for SDL's watcher of
// sound cards, up to a tenth of a second on a machine without one; an engine that found no
// card keeps the subsystem until it goes itself, so falling back to silence costs no wait.
class SdlAudioSystem {
public:
    // nullptr, with `error` filled, when SDL audio cannot start.
    static std::unique_ptr<SdlAudioSystem> Start(std::string& error);
    ~SdlAudioSystem();
    SdlAudioSystem(const SdlAudioSystem&) = delete;
    SdlAudioSystem& operator=(const SdlAudioSystem&) = delete;

private:
    SdlAudioSystem() = default;
};

// The sound card, through SDL2's audio device. SDL converts the mixer's 48 kHz stereo float
// to whatever the hardware wants; the callback runs on SDL's audio thread.
class SdlAudioDevice final : public AudioDevice {
public:
    // Opens and starts the default output device; `system` must outlive the device. Returns
    // nullptr and fills `error` when no device can be opened.
    static std::unique_ptr<SdlAudioDevice> Open(const SdlAudioSystem& system, AudioMixer& mixer,
                                                int bufferFrames, std::string& error);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string_view name() const override { return "sdl"; }
    int bufferFrames() const override { return _bufferFrames; }
    // The buffer just mixed and the one the hardware is playing.
    int64_t queuedFrames() const override { return 2 * int64_t{_bufferFrames}; }
    // On the desktop SDL2 reports nothing beyond its buffers; a player's calibration covers the
    // rest. In the browser it is what the page's audio context reports (its base latency plus
    // its output latency), read at most once a second and smoothed by OutputLatencyFilter.
    double outputLatency() const override;
    int clockStepFrames() const override { return _bufferFrames; }
    const std::string& driver() const { return _driver; }

private:
    SdlAudioDevice(AudioMixer& mixer, uint32_t device, int bufferFrames, std::string driver);
    static void Callback(void* userdata, uint8_t* stream, int length);

    AudioMixer& _mixer;
    uint32_t _device;
    int _bufferFrames;
    std::string _driver;
    mutable OutputLatencyFilter _outputLatency;
#ifdef __EMSCRIPTEN__
    mutable double _outputLatencyReadMs = -1.0e9;  // when the browser's figure was last read
#endif
};

}  // namespace Brindlewood::Engine

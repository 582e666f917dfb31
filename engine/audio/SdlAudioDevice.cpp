#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace Brindlewood::Engine {

std::unique_ptr<SdlAudioSystem> SdlAudioSystem::Start(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = fmt::format("SDL audio cannot start: {}", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlAudioSystem>(new SdlAudioSystem());
}

SdlAudioSystem::~SdlAudioSystem() {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const SdlAudioSystem& /*system*/,
                                                     AudioMixer& mixer, int bufferFrames,
                                                     std::string& error) {
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kAudioChannels;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioDevice::Callback;
    // The callback only runs once the device is unpaused, after the object is complete.
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer, 0, bufferFrames, ""));
    want.userdata = device.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts rate, format and buffer size for us, so the mixer's
    // clock stays in 48 kHz frames whatever the hardware runs at.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = fmt::format("no audio output device: {}", SDL_GetError());
        device.reset();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    device->_device = id;
    device->_bufferFrames = have.samples;
    device->_driver = driver ? driver : "unknown";
    Log::Info(fmt::format(
        "Audio: SDL device on driver \"{}\", {} Hz stereo float, buffer {} frames ({:.1f} ms), "
        "estimated output latency {:.1f} ms",
        device->_driver, kAudioSampleRate, device->_bufferFrames,
        1000.0 * device->_bufferFrames / kAudioSampleRate,
        1000.0 * (static_cast<double>(device->queuedFrames()) / kAudioSampleRate +
                  device->outputLatency())));
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(AudioMixer& mixer, uint32_t device, int bufferFrames,
                               std::string driver)
    : _mixer(mixer), _device(device), _bufferFrames(bufferFrames), _driver(std::move(driver)) {}

SdlAudioDevice::~SdlAudioDevice() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for a running callback to return
    }
}

bool OutputLatencyFilter::Read(const Report& report, double now) {
    if (!report.running) {
        _running = false;
        return false;
    }
    if (!_running) {
        _running = true;
        _runningSince = now;
    }
    if (!_taken) {
        if (!report.whole && now - _runningSince < kSettleSeconds) {
            return false;
        }
        _taken = true;
        _from = _aim = report.seconds;
        _fromTime = now;
        return true;
    }
    _from = At(now);
    _fromTime = now;
    if (std::abs(report.seconds - _aim) > kDeadBand) {
        _aim = report.seconds;
    }
    return false;
}

double OutputLatencyFilter::At(double now) const {
    if (!_taken) {
        return 0.0;
    }
    const double reach = kSlewPerSecond * std::max(0.0, now - _fromTime);
    return _from + std::clamp(_aim - _from, -reach, reach);
}

double SdlAudioDevice::outputLatency() const {
#ifdef __EMSCRIPTEN__
    const double now = emscripten_get_now();
    if (now - _outputLatencyReadMs >= 1000.0) {
        _outputLatencyReadMs = now;
        // Seconds from the audio context's graph to the ear: its own processing (baseLatency)
        // and the system's output (outputLatency). Either may be missing; outputLatency reads 0
        // until the browser has measured its output. Returned as the figure when whole, as
        // -2 - the figure while the output is not measured yet, and as -1 while the context
        // does not run (it starts on the player's first touch).
        const double reported = EM_ASM_DOUBLE({
            var context = Module.SDL2 && Module.SDL2.audioContext;
            if (!context || context.state !== 'running') return -1;
            function seconds(value) {
                return typeof value === 'number' && isFinite(value) && value > 0 ? value : 0;
            }
            var figure = seconds(context.baseLatency) + seconds(context.outputLatency);
            var whole = typeof context.outputLatency !== 'number' || seconds(context.outputLatency) > 0;
            return whole ? figure : -2 - figure;
        });
        OutputLatencyFilter::Report read{0.0, reported >= 0.0 || reported <= -2.0, reported >= 0.0};
        read.seconds = read.whole ? reported : read.running ? -2.0 - reported : 0.0;
        // A figure beyond a second is a broken report, not a latency.
        if (read.seconds > 1.0) {
            read.seconds = 0.0;
        }
        if (_outputLatency.Read(read, now / 1000.0)) {
            Log::Info(fmt::format("Audio: the browser reports an output latency of {:.1f} ms",
                                  1000.0 * _outputLatency.At(now / 1000.0)));
        }
    }
    return _outputLatency.At(now / 1000.0);
#else
    return 0.0;
#endif
}

void SdlAudioDevice::Callback(void* userdata, uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    const int frames = length / static_cast<int>(sizeof(float) * kAudioChannels);
    self->_mixer.Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Brindlewood::Engine

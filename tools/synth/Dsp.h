#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string_view>

// Building blocks of the synthesizer. Everything runs in double precision at 48 kHz and is
// deterministic: the same build always writes the same sounds.
namespace Brindlewood::Synth {

inline constexpr int kRate = 48000;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Seconds of a frame index, and the frame of a time.
inline double Seconds(int64_t frame) {
    return static_cast<double>(frame) / kRate;
}
inline int64_t Frames(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * kRate));
}

// Equal-tempered pitch: MIDI note 69 is A4 = 440 Hz.
double NoteHz(int midi);
// "C4", "F#3", "Bb2" → MIDI number; throws std::invalid_argument for anything else.
int Midi(std::string_view name);

// Noise with a fixed seed (splitmix64), so every build makes the same hiss.
class Rng {
public:
    explicit Rng(uint64_t seed) : _state(seed) {}
    uint64_t Next();
    // Uniform in [-1, 1).
    double Bipolar() { return static_cast<double>(Next() >> 11) * 0x1.0p-52 - 1.0; }

private:
    uint64_t _state;
};

// A band-limited sawtooth (polyBLEP): bright without the aliasing of a naive ramp.
class Saw {
public:
    explicit Saw(double phase = 0.0) : _phase(phase) {}
    double Next(double hz);

private:
    double _phase;
};

// A band-limited square (polyBLEP at both edges).
class Square {
public:
    explicit Square(double phase = 0.0) : _phase(phase) {}
    double Next(double hz);

private:
    double _phase;
};

// A sine whose frequency may change every sample (the phase is integrated).
class Sine {
public:
    explicit Sine(double phase = 0.0) : _phase(phase) {}
    double Next(double hz);

private:
    double _phase;
};

// State-variable filter with trapezoidal integration: stable while its cutoff moves.
class Svf {
public:
    struct Out {
        double low;
        double band;
        double high;
    };
    void Set(double hz, double q);
    Out Process(double x);

private:
    double _k = 1.4142;
    double _a1 = 0.0, _a2 = 0.0, _a3 = 0.0;
    double _ic1 = 0.0, _ic2 = 0.0;
};

// Envelope shapes over t seconds from a sound's start.
inline double Decay(double t, double tau) {
    return std::exp(-t / tau);
}
// A linear rise that is already a little above zero at t = 0, so every sound's first sample
// is audible where it is scheduled.
inline double Rise(double t, double seconds) {
    const double step = 1.0 / kRate;
    return t + step >= seconds ? 1.0 : (t + step) / seconds;
}
// 1, then a raised-cosine fall to exactly 0 over the last `seconds` before `length`.
inline double Tail(double t, double length, double seconds) {
    if (t >= length) {
        return 0.0;
    }
    const double left = length - t;
    return left >= seconds ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * left / seconds);
}

// Rounds off peaks: about x for small values, never beyond ±1 / drive. Makes a sound denser,
// so it is louder at the same peak.
inline double SoftClip(double x, double drive) {
    return std::tanh(drive * x) / drive;
}

}  // namespace Brindlewood::Synth

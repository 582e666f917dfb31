/*
 * Converts pitches to frequencies and makes or filters sound one sample per call, with all running
 * state inside each object. The oscillators read their phase before advancing it by hz / kRate, so
 * a starting phase shows in the very first sample. Svf splits its work: Set derives coefficients,
 * then Process applies them and updates two integrators, so Set has to come first.
 */
#include "tools/synth/Dsp.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Brindlewood::Synth {

namespace {

// The polyBLEP residual that rounds off a jump of the waveform at phase 0.
double Blep(double t, double dt) {
    // Just after the jump: t / dt runs from 0 to 1 and the residual from -1 to 0. At phase 0 a saw
    // thus gives -1 + 1 = 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

}  // namespace

double NoteHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

int Midi(std::string_view name) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    size_t i = 0;
    if (name.empty() || name[0] < 'A' || name[0] > 'G') {
        throw std::invalid_argument("not a note name: \"" + std::string(name) + "\"");
    }
    int semitone = kSemitones[name[i++] - 'A'];
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i++] == '#' ? 1 : -1;
    }
    // Exactly one digit must remain, so "C10" and "C-1" throw.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') {
        throw std::invalid_argument("not a note name: \"" + std::string(name) + "\"");
    }
    // "A4" gives 12 * 5 + 9 = 69; "Cb4" has semitone -1 and gives 59, the same as "B3".
    return 12 * (name[i] - '0' + 1) + semitone;
}

uint64_t Rng::Next() {
    uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Saw::Next(double hz) {
    const double dt = hz / kRate;
    const double value = 2.0 * _phase - 1.0 - Blep(_phase, dt);
    _phase = Wrap(_phase + dt);
    return value;
}

double Square::Next(double hz) {
    const double dt = hz / kRate;
    double value = _phase < 0.5 ? 1.0 : -1.0;
    value += Blep(_phase, dt);
    // The falling edge sits at phase 0.5; shifting by half a cycle brings it to 0, where Blep
    // expects a jump.
    value -= Blep(Wrap(_phase + 0.5), dt);
    _phase = Wrap(_phase + dt);
    return value;
}

double Sine::Next(double hz) {
    const double value = std::sin(kTwoPi * _phase);
    _phase = Wrap(_phase + hz / kRate);
    return value;
}

void Svf::Set(double hz, double q) {
    // The tangent grows without bound towards half the sample rate, so the cutoff stops at 21600
    // Hz.
    const double g = std::tan(std::numbers::pi * std::min(hz, 0.45 * kRate) / kRate);
    _k = 1.0 / q;
    _a1 = 1.0 / (1.0 + g * (g + _k));
    _a2 = g * _a1;
    _a3 = g * _a2;
}

Svf::Out Svf::Process(double x) {
    const double v3 = x - _ic2;
    const double v1 = _a1 * _ic1 + _a2 * v3;
    const double v2 = _ic2 + _a2 * _ic1 + _a3 * v3;
    _ic1 = 2.0 * v1 - _ic1;
    _ic2 = 2.0 * v2 - _ic2;
    return {v2, v1, x - _k * v1 - v2};
}

}  // namespace Brindlewood::Synth

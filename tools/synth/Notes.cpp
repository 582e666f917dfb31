#include <algorithm>
#include <array>
#include <cmath>

#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"

namespace Brindlewood::Synth {

namespace {

struct Partial {
    double ratio;
    double amplitude;
    double decay;  // seconds, at middle C; higher notes ring shorter
};

// A struck bar: the fundamental rings longest, the octave and twelfth give it body, two
// inharmonic partials the metallic shine of the strike, and they die away first.
constexpr std::array<Partial, 6> kBell = {{
    {1.0, 1.0, 0.42},
    {2.0, 0.42, 0.2},
    {3.0, 0.16, 0.11},
    {4.16, 0.12, 0.05},
    {5.43, 0.06, 0.03},
    {8.21, 0.03, 0.015},
}};

}  // namespace

Sound RenderBell(int midi) {
    const double octavesAboveC4 = (midi - 60) / 12.0;
    const double length = 0.95 - 0.12 * octavesAboveC4;
    const double ring = std::pow(2.0, -0.5 * octavesAboveC4);
    const double hz = NoteHz(midi);
    // A small speaker hardly plays below 300 Hz, so the lowest bars are tuned with a stronger
    // octave and twelfth: they are still heard at their pitch when the fundamental is not.
    // 1 at C4 and below, 0 from G4 up.
    const double low = std::clamp((NoteHz(67) - hz) / (NoteHz(67) - NoteHz(60)), 0.0, 1.0);
    const std::array<double, kBell.size()> lift = {
        1.0 - 0.35 * low, 1.0 + 1.0 * low, 1.0 + 1.2 * low, 1.0 + 0.5 * low, 1.0, 1.0};
    // The fundamental starts in cosine phase, so the very first sample already sounds; the
    // others in sine phase, so the strike does not pile every partial onto one sample.
    std::array<Sine, kBell.size()> partials;
    partials[0] = Sine(0.25);
    Rng noise(static_cast<uint64_t>(midi));
    Svf strike;
    strike.Set(4000.0, 0.7);
    Sound s = MonoSound(length, [&](double t) {
        double v = 0.0;
        for (size_t k = 0; k < kBell.size(); ++k) {
            const Partial& p = kBell[k];
            if (hz * p.ratio < 0.45 * kRate) {
                v += p.amplitude * lift[k] * partials[k].Next(hz * p.ratio) *
                     Decay(t, p.decay * ring * (k == 0 ? 1.0 : 1.0 + 0.6 * low));
            }
        }
        v += 0.12 * strike.Process(noise.Bipolar()).high * Decay(t, 0.005);
        return v * Rise(t, 0.0015) * Tail(t, length, 0.09);
    });
    // A touch quieter towards the top, where the ear is most sensitive.
    s.NormalizePeak(kNotePeak - 0.018 * octavesAboveC4);
    return s;
}

Sound RenderLowTom() {
    const double length = 0.6;
    Sine head(0.25);
    Sine overtone(0.25);
    Sine shell;
    Rng noise(7);
    Svf skin;
    skin.Set(1200.0, 1.2);
    Svf body;
    body.Set(600.0, 1.0);
    Svf stick;
    stick.Set(3500.0, 0.7);
    Sound s = MonoSound(length, [&](double t) {
        // The head: a low thud whose pitch drops as the skin settles.
        const double hz = 92.0 + 70.0 * Decay(t, 0.045);
        double v = head.Next(hz) * Decay(t, 0.16);
        v += 0.3 * overtone.Next(1.6 * hz) * Decay(t, 0.09);
        // What a small speaker plays of it: the shell's ring, the skin's hollow middle and the
        // stick's click.
        v += 0.7 * shell.Next(4.4 * hz) * Decay(t, 0.11);
        const double n = noise.Bipolar();
        v += 0.25 * skin.Process(n).band * Decay(t, 0.015);
        v += 7.0 * body.Process(n).band * Decay(t, 0.09);
        v += 0.5 * stick.Process(n).high * Decay(t, 0.004);
        return v * Rise(t, 0.001) * Tail(t, length, 0.06);
    });
    // Rounding off the strike lets the tom sit as loud as the bells; it plays alone (the
    // tutorial's taps), so it may peak a little higher.
    s.NormalizePeak(1.0);
    s.Saturate(2.0);
    s.NormalizePeak(1.2 * kNotePeak);
    return s;
}

}  // namespace Brindlewood::Synth

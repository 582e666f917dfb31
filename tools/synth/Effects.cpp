#include <array>
#include <cmath>

#include "tools/synth/Dsp.h"
#include "tools/synth/Instruments.h"

namespace Brindlewood::Synth {

Sound RenderFinishLong() {
    const double length = 1.9;
    Sound s(Frames(length), Sound::Layout::Mono);
    // C5, E5, G5, C6 in quick succession; each holds, so the run ends as a full chord.
    const std::array<int, 4> notes = {72, 76, 79, 84};
    for (size_t n = 0; n < notes.size(); ++n) {
        const double start = 0.11 * static_cast<double>(n);
        const double hz = NoteHz(notes[n]);
        Saw a(0.1 * static_cast<double>(n));
        Saw b(0.5 + 0.1 * static_cast<double>(n));
        Sine body(0.25);
        Svf brass;
        const double spread = std::pow(2.0, 5.0 / 1200.0);
        for (int64_t i = Frames(start); i < s.frames(); ++i) {
            const double t = Seconds(i) - start;
            const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t) * (1.0 - Decay(t, 0.3));
            brass.Set(500.0 + 3200.0 * Rise(t, 0.04) * (0.55 + 0.45 * Decay(t, 0.25)), 0.9);
            const double v =
                brass.Process(a.Next(hz * vibrato / spread) + b.Next(hz * vibrato * spread)).low +
                0.3 * body.Next(hz * vibrato);
            const double amp =
                Rise(t, 0.012) * (0.7 + 0.3 * Decay(t, 0.15)) * Tail(Seconds(i), length, 0.5);
            s.AddPanned(i, v * amp, 0.0);
        }
    }
    s.NormalizePeak(1.0);
    s.Saturate(1.5);
    s.NormalizePeak(kEffectPeak);
    return s;
}

Sound RenderFail() {
    const double length = 0.75;
    Square a(0.25);
    Saw b(0.75);
    Svf tone;
    Svf thin;
    thin.Set(260.0, 0.7);
    Sound s = MonoSound(length, [&](double t) {
        // G4 down two octaves, with a slow wobble: the sound of "no". The buzz carries it: the
        // low end is thinned out, so a small speaker plays nearly all of it.
        const double hz = 392.0 * std::pow(0.25, std::min(t, 0.6) / 0.6);
        tone.Set(2600.0 - 900.0 * std::min(t, 0.6) / 0.6, 1.6);
        const double buzz = tone.Process(a.Next(hz) + 0.8 * b.Next(hz * 1.012)).low;
        const Svf::Out split = thin.Process(buzz);
        const double v = split.high + 0.3 * split.low;
        const double wobble = 0.7 + 0.3 * std::cos(kTwoPi * 9.0 * t);
        return SoftClip(v * wobble, 1.5) * Rise(t, 0.004) * Tail(t, length, 0.18);
    });
    // Game over plays "fail" and "explosion" together: each leaves room for the other.
    s.NormalizePeak(0.6 * kEffectPeak);
    return s;
}

Sound RenderExplosion() {
    const double length = 1.6;
    Rng noise(4242);
    Rng crackle(4343);
    Svf rumble;
    Svf roar;
    Svf snap;
    snap.Set(2500.0, 0.7);
    Sine thump(0.25);
    Sound s = MonoSound(length, [&](double t) {
        const double n = noise.Bipolar();
        // The blast: bright at first, darkening as it rolls away; its middle (the roar) is
        // what a small speaker plays, the thump underneath is felt on a larger one.
        rumble.Set(400.0 + 6000.0 * Decay(t, 0.12), 0.7);
        double v = rumble.Process(n).low * (0.6 * Decay(t, 0.08) + 0.4 * Decay(t, 0.45));
        roar.Set(700.0 + 900.0 * Decay(t, 0.2), 0.9);
        v += 1.5 * roar.Process(n).band * Decay(t, 0.35);
        v += 0.9 * snap.Process(n).high * Decay(t, 0.006);
        v += 0.5 * thump.Next(35.0 + 60.0 * Decay(t, 0.08)) * Decay(t, 0.3);
        // Debris: sparse clicks that thin out.
        if (std::abs(crackle.Bipolar()) > 1.0 - 0.004 * Decay(t, 0.4)) {
            v += 0.5 * crackle.Bipolar() * Decay(t, 0.5);
        }
        return SoftClip(v, 2.5) * Rise(t, 0.002) * Tail(t, length, 0.25);
    });
    s.NormalizePeak(0.8 * kEffectPeak);
    return s;
}

Sound RenderCoin() {
    const double length = 0.55;
    const double step = 0.075;
    Square wave(0.25);
    Svf soften;
    soften.Set(5000.0, 0.7);
    Sound s = MonoSound(length, [&](double t) {
        const double hz = t < step ? NoteHz(83) : NoteHz(88);  // B5, then E6
        const double amp = t < step ? 1.0 : Decay(t - step, 0.16);
        const double v = soften.Process(wave.Next(hz)).low;
        return v * amp * Rise(t, 0.001) * Tail(t, length, 0.05);
    });
    // A bright square is loud for its peak.
    s.NormalizePeak(0.75 * kEffectPeak);
    return s;
}

Sound RenderScoring() {
    const double length = 1.05;
    const double spacing = 0.05;
    // A soft high shimmer under the run.
    Rng noise(99);
    Svf air;
    air.Set(9000.0, 0.7);
    Sound s = MonoSound(length, [&](double t) {
        return 0.08 * air.Process(noise.Bipolar()).high * Rise(t, 0.3) * Tail(t, length, 0.5);
    });
    // Up the C major pentatonic from G5, one blip every 50 ms, a little louder as it climbs.
    const std::array<int, 14> notes = {79, 81, 84, 86, 88, 91, 93, 96, 98, 100, 103, 105, 108, 110};
    for (size_t n = 0; n < notes.size(); ++n) {
        const double start = spacing * static_cast<double>(n);
        const double hz = NoteHz(notes[n]);
        const double gain = 0.6 + 0.4 * static_cast<double>(n) / (notes.size() - 1);
        Sine tone(0.25);
        Sine shine(0.25);
        Sine glint;
        const int64_t first = Frames(start);
        const int64_t last = std::min(s.frames(), first + Frames(0.3));
        for (int64_t i = first; i < last; ++i) {
            const double t = Seconds(i - first);
            double v = tone.Next(hz);
            if (2.0 * hz < 0.45 * kRate) {
                v += 0.3 * shine.Next(2.0 * hz);
            }
            if (3.0 * hz < 0.45 * kRate) {
                v += 0.12 * glint.Next(3.0 * hz);
            }
            v *= gain * Rise(t, 0.001) * Decay(t, 0.1) * Tail(t, 0.3, 0.05);
            s.AddPanned(i, v * Tail(Seconds(i), length, 0.1), 0.0);
        }
    }
    s.NormalizePeak(1.0);
    s.Saturate(2.0);
    s.NormalizePeak(kEffectPeak);
    return s;
}

}  // namespace Brindlewood::Synth

#include <array>
#include <cmath>
#include <span>

#include "tools/synth/Dsp.h"
#include "tools/synth/Harmony.h"
#include "tools/synth/Instruments.h"

namespace Brindlewood::Synth {

namespace {

constexpr int64_t kBeat = int64_t{kRate} * 60 / kSongBpm;  // 24000 frames
constexpr int64_t kStep = kBeat / 4;                       // a sixteenth
constexpr int64_t kBar = 4 * kBeat;

int64_t At(int bar, int step) {
    return bar * kBar + step * kStep;
}

Sound Kick() {
    const double length = 0.45;
    Sine body;
    Rng noise(11);
    Svf click;
    click.Set(2500.0, 0.7);
    return MonoSound(length, [&](double t) {
        const double hz = 48.0 + 100.0 * Decay(t, 0.04);
        double v = body.Next(hz) * Decay(t, 0.19) * Rise(t, 0.002);
        v += 0.3 * click.Process(noise.Bipolar()).low * Decay(t, 0.004);
        return v * Tail(t, length, 0.05);
    });
}

Sound Snare(uint64_t seed) {
    const double length = 0.35;
    Sine low;
    Sine high;
    Rng noise(seed);
    Svf colour;
    colour.Set(1900.0, 0.6);
    return MonoSound(length, [&](double t) {
        const double tone =
            (0.5 * low.Next(180.0 + 25.0 * Decay(t, 0.02)) + 0.22 * high.Next(332.0)) *
            Decay(t, 0.055);
        const Svf::Out n = colour.Process(noise.Bipolar());
        const double rattle = (n.high + 0.6 * n.band) * Decay(t, 0.09);
        return (tone + 0.75 * rattle) * Rise(t, 0.001) * Tail(t, length, 0.05);
    });
}

Sound Hat(bool open, uint64_t seed) {
    const double length = open ? 0.5 : 0.12;
    const double tau = open ? 0.16 : 0.028;
    Rng noise(seed);
    Svf colour;
    colour.Set(8500.0, 0.9);
    return MonoSound(length, [&](double t) {
        const Svf::Out n = colour.Process(noise.Bipolar());
        return (n.high + 0.4 * n.band) * Decay(t, tau) * Rise(t, 0.0005) * Tail(t, length, 0.02);
    });
}

Sound BassNote(int midi, double length) {
    const double hz = NoteHz(midi);
    Saw saw;
    Sine sub;
    Svf filter;
    return MonoSound(length, [&](double t) {
        filter.Set(170.0 + 950.0 * Decay(t, 0.07), 1.0);
        const double v = filter.Process(saw.Next(hz)).low + 0.55 * sub.Next(hz);
        return v * Rise(t, 0.004) * (0.75 + 0.25 * Decay(t, 0.1)) * Tail(t, length, 0.03);
    });
}

// Two slightly detuned saws, one per side, each through a low-pass that opens slowly.
Sound PadNote(int midi, double hold, uint64_t seed) {
    const double release = 0.55;
    const double length = hold + release;
    Sound s(Frames(length), Sound::Layout::Stereo);
    const double hz = NoteHz(midi);
    Rng phases(seed);
    Saw left(0.5 + 0.5 * phases.Bipolar());
    Saw right(0.5 + 0.5 * phases.Bipolar());
    Svf filterLeft;
    Svf filterRight;
    const double detune = std::pow(2.0, 7.0 / 1200.0);
    for (int64_t i = 0; i < s.frames(); ++i) {
        const double t = Seconds(i);
        const double cutoff = 650.0 + 650.0 * (1.0 - Decay(t, 0.9));
        filterLeft.Set(cutoff, 0.8);
        filterRight.Set(cutoff, 0.8);
        const double amp =
            Rise(t, 0.07) * (t < hold ? 1.0 : Decay(t - hold, 0.16)) * Tail(t, length, 0.05);
        s.Add(i, filterLeft.Process(left.Next(hz / detune)).low * amp,
              filterRight.Process(right.Next(hz * detune)).low * amp);
    }
    return s;
}

// A short muted key for the offbeat chords of the second half.
Sound KeyNote(int midi) {
    const double length = 0.32;
    const double hz = NoteHz(midi);
    Saw saw;
    Sine body(0.25);
    Svf filter;
    return MonoSound(length, [&](double t) {
        filter.Set(900.0 + 1800.0 * Decay(t, 0.03), 0.7);
        const double v = 0.6 * filter.Process(saw.Next(hz)).low + 0.4 * body.Next(hz);
        return v * Rise(t, 0.002) * Decay(t, 0.08) * Tail(t, length, 0.04);
    });
}

// Ducks the pad a little on every beat so it breathes with the kick. The dip starts and ends
// at full level, so no step is heard at the beat boundaries.
void Pump(Sound& pad) {
    const double beat = Seconds(kBeat);
    pad.Map([beat](int64_t frame, double& left, double& right) {
        const double t = Seconds(frame % kBeat);
        const double dip = (1.0 - Decay(t, 0.012)) * Decay(t, 0.1) * (1.0 - t / beat);
        const double gain = 1.0 - 0.4 * dip;
        left *= gain;
        right *= gain;
    });
}

}  // namespace

Sound RenderSong() {
    const int64_t frames = kSongBars * kBar;
    Sound drums(frames, Sound::Layout::Stereo, true);
    Sound bass(frames, Sound::Layout::Stereo, true);
    Sound pad(frames, Sound::Layout::Stereo, true);
    Sound keys(frames, Sound::Layout::Stereo, true);

    const Sound kick = Kick();
    const Sound closedHat = Hat(false, 21);
    const Sound openHat = Hat(true, 22);
    uint64_t seed = 100;

    for (int bar = 0; bar < kSongBars; ++bar) {
        const Chord& chord = kProgression[static_cast<size_t>(bar % 4)];
        const bool lastBar = bar == kSongBars - 1;
        const bool turnaround = bar % 4 == 3;

        // Drums: four on the floor is too busy under the notes; kick on 1 and 3 with a push
        // into the second half of every other bar, backbeat snare, eighth hats with soft
        // sixteenths between them.
        for (int step : {0, 8}) {
            drums.Mix(kick, At(bar, step), 0.5);
        }
        if (bar % 2 == 1) {
            drums.Mix(kick, At(bar, 10), 0.35);
        }
        for (int step : {4, 12}) {
            drums.Mix(Snare(seed++), At(bar, step), 0.25);
        }
        if (lastBar) {
            drums.Mix(Snare(seed++), At(bar, 14), 0.1);
            drums.Mix(Snare(seed++), At(bar, 15), 0.16);
        }
        for (int step = 0; step < 16; ++step) {
            if (turnaround && step == 14) {
                drums.Mix(openHat, At(bar, step), 0.055, 0.3);
            } else if (step % 2 == 0) {
                drums.Mix(closedHat, At(bar, step), step % 4 == 2 ? 0.065 : 0.045, 0.3);
            } else {
                drums.Mix(Hat(false, seed++), At(bar, step), 0.02, 0.3);
            }
        }

        // Bass: a 3-3-2 figure on the root, with the octave and the fifth for movement.
        const std::array<std::pair<int, int>, 6> figure = {
            {{0, 0}, {3, 0}, {6, 12}, {8, 0}, {11, 0}, {14, 7}}};
        for (auto [step, interval] : figure) {
            bass.Mix(BassNote(chord.bass + 12 + interval, step == 14 ? 0.2 : 0.17), At(bar, step),
                     0.17);
        }

        // Pad: the chord for the whole bar; its release rings into the next one. A four-note
        // chord is as loud as a three-note one.
        const std::span<const int> notes(chord.pad.data(), static_cast<size_t>(chord.size));
        const double perNote = std::sqrt(3.0 / static_cast<double>(notes.size()));
        const double hold = Seconds(kBar) - 0.06;
        for (int note : notes) {
            pad.Mix(PadNote(note, hold, seed++), At(bar, 0), 0.085 * perNote);
        }

        // Keys on the offbeats in the second half, an octave above the pad.
        if (bar >= 4) {
            for (int step : {2, 6, 10, 14}) {
                double pan = -0.35;
                for (int note : notes) {
                    keys.Mix(KeyNote(note + 12), At(bar, step), 0.0225 * perNote, pan);
                    pan += 0.7 / static_cast<double>(notes.size() - 1);
                }
            }
        }
    }

    // Rounds off the drums' peaks so the loop can be loud without its transients clipping.
    drums.Saturate(1.3);
    Pump(pad);
    Sound song(frames, Sound::Layout::Stereo, true);
    song.Mix(drums, 0, 1.0);
    song.Mix(bass, 0, 1.0);
    song.Mix(pad, 0, 1.0);
    song.Mix(keys, 0, 1.0);
    song.NormalizePeak(kSongPeak);
    return song;
}

}  // namespace Brindlewood::Synth

#pragma once

#include <array>

// The chords of "velmora". A level may start on any bar of the loop, so the targets' notes
// (C D E G A, the C major pentatonic) land on whichever chord is playing. Every chord is built
// from those five pitch classes only: no F or B anywhere, so no note is ever a semitone from
// the harmony, and most notes are chord tones.
namespace Brindlewood::Synth {

struct Chord {
    int bass;                // root in the bass register (MIDI)
    int size;                // pad notes used
    std::array<int, 4> pad;  // close voicing around middle C, smooth from chord to chord
};

// C – Am7 – D7sus4 – Gsus4: the shape of I – vi – IV – V, with the IV and V that would put
// an F or a B under the melody replaced by their suspended neighbours.
inline constexpr std::array<Chord, 4> kProgression = {{
    {36, 3, {55, 60, 64, 0}},   // C:      C2 | G3 C4 E4
    {33, 4, {55, 57, 60, 64}},  // Am7:    A1 | G3 A3 C4 E4
    {26, 4, {55, 57, 60, 62}},  // D7sus4: D1 | G3 A3 C4 D4
    {31, 3, {55, 60, 62, 0}},   // Gsus4:  G1 | G3 C4 D4
}};

}  // namespace Brindlewood::Synth

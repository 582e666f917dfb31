#pragma once

#include "tools/synth/Sound.h"

// Every sound of the game, levelled for the mixer, which plays every source at -3 dB in each
// channel when centred. The song peaks at kSongPeak, a note at about kNotePeak, an effect at
// kEffectPeak, so the loop, a three-note chord and an effect together stay below full scale.
// Every effect and note keeps at least a third of its energy above 300 Hz, where a phone's
// speaker starts to play: the low body of a sound is only its foundation.
namespace Brindlewood::Synth {

inline constexpr double kSongPeak = 0.3;
inline constexpr double kNotePeak = 0.25;
inline constexpr double kEffectPeak = 0.5;

// "velmora": 120 bpm in C major, eight bars of C – Am7 – D7sus4 – Gsus4 (Harmony.h) with drums,
// bass, a pad and (in the second half) offbeat keys. Exactly 768000 frames; it loops without a
// seam.
inline constexpr int kSongBpm = 120;
inline constexpr int kSongBars = 8;
Sound RenderSong();

// A bell-like pluck at a MIDI pitch, 0.7–1 s with a natural decay.
Sound RenderBell(int midi);
// The default note: a low tom.
Sound RenderLowTom();

// Effects.
Sound RenderFinishLong();  // a rising fanfare that ends on a held C major chord
Sound RenderFail();        // a falling, wobbling buzz
Sound RenderExplosion();   // a noise burst with a low thump
Sound RenderCoin();        // two-tone coin: B5 then E6
Sound RenderScoring();     // a bright sparkle that counts up the pentatonic scale

}  // namespace Brindlewood::Synth

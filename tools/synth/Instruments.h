#pragma once

#include "tools/synth/Sound.h"

// Every sound of the game. Levels are balanced against each other: the song peaks at 0.5,
// a note at about 0.24, an effect at 0.28–0.4, so the loop, a three-note chord and an effect
// together stay well below full scale (about 0.8 at the loudest moment).
namespace Brindlewood::Synth {

// "velmora": 120 bpm in C major, eight bars of C – Am – F – G with drums, bass, a pad and
// (in the second half) offbeat keys. Exactly 768000 frames; it loops without a seam.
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

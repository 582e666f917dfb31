#pragma once

#include <cstdint>
#include <optional>

#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The music's sixteenth grid on the audio clock, from the song's loop bookkeeping: a whole
// number of sixteenths stretched over one pass of the track, the pass now playing starting at
// nextLoopDspTime - duration, and the grid moved by musicOffsetMs.
class SongGrid {
public:
    // Empty until the song has been scheduled.
    static std::optional<SongGrid> Of(GameContext& game);

    // The one-based sixteenth of the pass now playing that the audio clock is in at `dspTime`
    // (single-precision floor, as the beat counter takes it). Below 1 before the first
    // sixteenth of the pass; past the pass's length beyond its end.
    int32_t PositionAt(double dspTime) const;
    // The audio-clock moment sixteenth `n` begins (counted as PositionAt counts).
    double StartOf(int64_t n) const;
    // Where the music itself has that sixteenth, without musicOffsetMs.
    double MusicStartOf(int64_t n) const;

    int32_t sixteenthsPerPass() const { return _sixteenthsPerPass; }

private:
    double _duration = 0.0;
    double _passStart = 0.0;
    double _musicOffset = 0.0;
    int32_t _sixteenthsPerPass = 0;
};

}  // namespace Brindlewood::Tessellon

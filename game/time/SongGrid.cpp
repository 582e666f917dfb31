/*
 * Takes a snapshot of the song's loop times and the config, then maps audio time to sixteenths and
 * back. A grid does not follow later SongTime changes, so build a new one for each use.
 */
#include "game/time/SongGrid.h"

#include <cmath>

#include "game/config/Configs.h"

namespace Brindlewood::Tessellon {

std::optional<SongGrid> SongGrid::Of(GameContext& game) {
    if (!game.hasSongTime()) {
        return std::nullopt;
    }
    const auto& song = game.songTime();
    const GameConfig& config = *game.gameConfig().value;
    SongGrid grid;
    const double secondsPerSixteenth = 60.0 / config.bpm * 0.25;
    grid._duration = song.duration;
    // The cast drops a partial sixteenth: at 120 bpm a 10.05 s track holds 80, each stretched from
    // 0.125 to 0.125625 s.
    grid._sixteenthsPerPass = static_cast<int32_t>(song.duration / secondsPerSixteenth);
    grid._passStart = song.nextLoopDspTime - song.duration;
    grid._musicOffset = config.musicOffsetMs / 1000.0;
    return grid;
}

int32_t SongGrid::PositionAt(double dspTime) const {
    const double elapsed = dspTime - _musicOffset - _passStart;
    const double position = elapsed * _sixteenthsPerPass / _duration;
    // Floor rather than a plain cast, so that position -0.5 gives 0 and not 1.
    return static_cast<int32_t>(std::floor(static_cast<float>(position))) + 1;
}

double SongGrid::MusicStartOf(int64_t n) const {
    return _passStart + static_cast<double>(n - 1) * _duration / _sixteenthsPerPass;
}

double SongGrid::StartOf(int64_t n) const {
    return MusicStartOf(n) + _musicOffset;
}

}  // namespace Brindlewood::Tessellon

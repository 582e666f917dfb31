/*
 * Compares the smoothed audio time with the next loop point and shifts the audio and real-time
 * loop points by the same duration, so their distance stays constant.
 */
#include "game/time/UpdateSongTimeSystem.h"

namespace Brindlewood::Tessellon {

void UpdateSongTimeSystem::Execute() {
    if (!_game.hasSongTime() || !_game.hasDspTime()) {
        return;
    }
    const auto song = _game.songTime();
    if (_game.dspTime().smoothDspTime >= song.nextLoopDspTime) {
        _game.ReplaceSongTime(song.duration, song.nextLoopDspTime + song.duration,
                              song.nextLoopRealTime + song.duration);
    }
}

}  // namespace Brindlewood::Tessellon

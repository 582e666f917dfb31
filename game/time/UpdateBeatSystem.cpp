#include "game/time/UpdateBeatSystem.h"

#include "game/time/BeatUtils.h"
#include "game/time/SongGrid.h"

namespace Brindlewood::Tessellon {

UpdateBeatSystem::UpdateBeatSystem(Contexts& contexts) : _game(contexts.game) {
    _game.SetBeatTime(BeatTime(1, 1, 1));
    _game.SetBeatReferenceTime(0.0);
}

void UpdateBeatSystem::Execute() {
    if (!_game.hasSongTime()) {
        return;
    }
    const auto& song = _game.songTime();
    if (song.nextLoopRealTime < song.duration) {
        return;  // the music has not started yet
    }
    const SongGrid grid = *SongGrid::Of(_game);
    int32_t n = grid.PositionAt(_game.dspTime().smoothDspTime);
    // A positive music offset puts the first moments of every pass before its first sixteenth:
    // those belong to the end of the previous pass.
    if (grid.sixteenthsPerPass() > 0) {
        while (n <= 0) {
            n += grid.sixteenthsPerPass();
        }
    }
    BeatTime next = BeatUtils::GetBeatTimeFromSixteenths(n);
    BeatTime current = _game.beatTime().value;
    if (next.Count() == current.Count() && next.Sixteenth() == current.Sixteenth()) {
        return;
    }
    int32_t bar = next.Count() < current.Count() ? current.Bar() + 1 : current.Bar();
    _game.ReplaceBeatTime(BeatTime(bar, next.Count(), next.Sixteenth()));
}

}  // namespace Brindlewood::Tessellon

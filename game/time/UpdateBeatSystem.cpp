#include "game/time/UpdateBeatSystem.h"

#include <cmath>

#include "game/scene/Configs.h"
#include "game/time/BeatUtils.h"

namespace Brindlewood::Tessellon {

UpdateBeatSystem::UpdateBeatSystem(Contexts& contexts) : _game(contexts.game) {
    _game.SetBeatTime(BeatTime(1, 1, 1));
    _game.SetBeatReferenceTime(0.0f);
}

void UpdateBeatSystem::Execute() {
    if (!_game.hasSongTime()) {
        return;
    }
    const auto& song = _game.songTime();
    if (song.nextLoopRealTime < song.duration) {
        return;  // the music has not started yet
    }
    const GameConfigComponent& config = *_game.gameConfig().value;
    double secondsPerSixteenth = 60.0 / config.bpm * 0.25;
    auto sixteenthsPerPass = static_cast<int32_t>(song.duration / secondsPerSixteenth);
    double passStart = song.nextLoopDspTime - song.duration;
    double elapsed = _game.dspTime().smoothDspTime - config.musicOffsetMs / 1000.0 - passStart;
    double position = elapsed * sixteenthsPerPass / song.duration;
    int32_t n = static_cast<int32_t>(std::floor(static_cast<float>(position))) + 1;
    // A positive music offset puts the first moments of every pass before its first sixteenth:
    // those belong to the end of the previous pass.
    if (sixteenthsPerPass > 0) {
        while (n <= 0) {
            n += sixteenthsPerPass;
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

/*
 * Waits for BeatTime to reach a bar start, then replaces the position and its reference time
 * together, so that both describe the same moment.
 */
#include "game/time/ResetBeatTimeSystem.h"

#include "game/config/Configs.h"
#include "game/time/BeatUtils.h"
#include "game/time/SongGrid.h"

namespace Brindlewood::Tessellon {

ResetBeatTimeSystem::ResetBeatTimeSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::BeatTime()),
      _contexts(contexts),
      _resets(contexts.command.GetGroup(CommandMatcher::ResetBeatTime())) {}

double ResetBeatTimeSystem::BarStartHeardAt(GameContext& game) {
    const std::optional<SongGrid> grid = SongGrid::Of(game);
    if (!grid || !game.hasHeardTimeOffset() || !game.hasDspTime()) {
        return game.realTime().time;
    }
    // The sixteenth now playing is taken as the bar's first, so call this only at a bar start. A
    // position below 1 needs no wrapping, because StartOf is linear.
    const double start = grid->StartOf(grid->PositionAt(game.dspTime().smoothDspTime));
    return start + game.heardTimeOffset().value;
}

void ResetBeatTimeSystem::Execute(std::vector<GameEntity*>&) {
    GameContext& game = _contexts.game;
    _resets.GetEntities(_buffer);
    for (CommandEntity* command : _buffer) {
        // Read afresh for each command: a reset to a position off a bar start leaves the remaining
        // commands pending.
        const BeatTime& now = game.beatTime().value;
        if (now.Count() != 1 || now.Sixteenth() != 1) {
            continue;
        }
        BeatTime value = command->resetBeatTime().value;
        // Negative for positions after (1, 1, 1): at 120 bpm, (3, 1, 1) gives -4 s, which puts the
        // new position exactly on the heard bar start.
        const double delta = static_cast<double>(
            BeatUtils::GetDeltaTime(value, BeatTime(1, 1, 1), game.gameConfig().value->bpm));
        game.ReplaceBeatTime(value);
        game.ReplaceBeatReferenceTime(BarStartHeardAt(game) + delta);
        _contexts.signal.CreateEntity()->isBeatTimeWasReset(true);
        command->Destroy();
    }
}

}  // namespace Brindlewood::Tessellon

#include "game/time/ResetBeatTimeSystem.h"

#include "game/scene/Configs.h"
#include "game/time/BeatUtils.h"

namespace Brindlewood::Tessellon {

ResetBeatTimeSystem::ResetBeatTimeSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::BeatTime()),
      _contexts(contexts),
      _resets(contexts.command.GetGroup(CommandMatcher::ResetBeatTime())) {}

void ResetBeatTimeSystem::Execute(std::vector<GameEntity*>&) {
    GameContext& game = _contexts.game;
    _resets.GetEntities(_buffer);
    for (CommandEntity* command : _buffer) {
        const BeatTime& now = game.beatTime().value;
        if (now.Count() != 1 || now.Sixteenth() != 1) {
            continue;
        }
        BeatTime value = command->resetBeatTime().value;
        float delta =
            BeatUtils::GetDeltaTime(value, BeatTime(1, 1, 1), game.gameConfig().value->bpm);
        game.ReplaceBeatTime(value);
        game.ReplaceBeatReferenceTime(game.realTime().time + delta);
        _contexts.signal.CreateEntity()->isBeatTimeWasReset(true);
        command->Destroy();
    }
}

}  // namespace Brindlewood::Tessellon

/*
 * Reacts to BeatTime changes and passes the length of one count, worked out from the configured
 * bpm, to each view in the pulser group.
 */
#include "game/time/PulseSystem.h"

#include "game/config/Configs.h"
#include "game/shared/IPulserView.h"

namespace Brindlewood::Tessellon {

PulseSystem::PulseSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::BeatTime()),
      _game(contexts.game),
      _pulsers(contexts.game.GetGroup(GameMatcher::Pulser())) {}

void PulseSystem::Execute(std::vector<GameEntity*>&) {
    // BeatTime changes on other sixteenths too; without this check views would pulse up to four
    // times a count.
    if (_game.beatTime().value.Sixteenth() != 1) {
        return;
    }
    float duration = 60.0f / static_cast<float>(_game.gameConfig().value->bpm);
    _pulsers.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        e->pulser().view->Pulse(duration);
    }
}

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// At the first sixteenth of a bar, applies every pending ResetBeatTime: the running grid is
// re-labelled to the requested position and BeatTimeWasReset is signalled. Requests made
// elsewhere in a bar wait for the next bar start. The grid is anchored to the moment the bar
// started as the player heard it (its start on the audio clock, moved to the frame clock by
// HeardTimeOffset), not to the frame that noticed it; before the song runs, to this frame.
class ResetBeatTimeSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit ResetBeatTimeSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasBeatTime(); }
    void Execute(std::vector<GameEntity*>& entities) override;

public:
    // The frame-clock moment the bar now beginning was heard to begin.
    static double BarStartHeardAt(GameContext& game);

private:
    Contexts& _contexts;
    CommandGroup _resets;
    std::vector<CommandEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

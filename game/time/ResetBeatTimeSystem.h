#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// At the first sixteenth of a bar, applies every pending ResetBeatTime: the running grid is
// re-labelled to the requested position, anchored to this frame's time, and BeatTimeWasReset is
// signalled. Requests made elsewhere in a bar wait for the next bar start.
class ResetBeatTimeSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit ResetBeatTimeSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasBeatTime(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    Contexts& _contexts;
    CommandGroup _resets;
    std::vector<CommandEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Play in tutorial mode: no good taps yet, the beat grid restarts at the next bar with a bar
// of count-in, and the start is signalled (analytics).
class StartTutorialSystem final : public Engine::ReactiveSystem<CommandEntity> {
public:
    explicit StartTutorialSystem(Contexts& contexts);

protected:
    bool Filter(CommandEntity* entity) override { return entity->isStartTutorial(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    Contexts& _contexts;
};

}  // namespace Brindlewood::Tessellon

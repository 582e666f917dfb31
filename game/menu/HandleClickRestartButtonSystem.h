#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The game-over menu's Restart asks for the level again from its start.
class HandleClickRestartButtonSystem final : public Engine::ReactiveSystem<ActionEntity> {
public:
    explicit HandleClickRestartButtonSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickRestartButton(); }
    void Execute(std::vector<ActionEntity*>& entities) override;

private:
    CommandContext& _command;
};

}  // namespace Brindlewood::Tessellon

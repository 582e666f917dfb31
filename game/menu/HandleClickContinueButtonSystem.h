#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The game-over menu's Continue asks to resume the level at the bar it was lost in.
class HandleClickContinueButtonSystem final : public Engine::ReactiveSystem<ActionEntity> {
public:
    explicit HandleClickContinueButtonSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickContinueButton(); }
    void Execute(std::vector<ActionEntity*>& entities) override;

private:
    CommandContext& _command;
};

}  // namespace Brindlewood::Tessellon

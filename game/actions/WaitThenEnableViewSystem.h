#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Counts down WaitThenEnableView on entities that have a view switch, then switches the view.
class WaitThenEnableViewSystem final : public Engine::IExecuteSystem {
public:
    explicit WaitThenEnableViewSystem(Contexts& contexts);

    void Execute() override;

private:
    GameContext& _game;
    GameGroup _group;
    std::vector<GameEntity*> _snapshot;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Developer keys: S finishes the level at once, D erases all saved progress, Space taps every
// tile whose tap would succeed now.
class DebugShortcutsSystem final : public Engine::IExecuteSystem {
public:
    explicit DebugShortcutsSystem(Contexts& contexts) : _game(contexts.game) {}

    void Execute() override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

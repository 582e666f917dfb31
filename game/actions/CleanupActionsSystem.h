#pragma once

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Empties the Action context at the end of every frame: clicks live for one frame.
class CleanupActionsSystem final : public Engine::ICleanupSystem {
public:
    explicit CleanupActionsSystem(Contexts& contexts) : _action(contexts.action) {}
    void Cleanup() override;

private:
    ActionContext& _action;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Empties the Signal context at the end of every frame: notices live for one frame.
class CleanupSignalsSystem final : public Engine::ICleanupSystem {
public:
    explicit CleanupSignalsSystem(Contexts& contexts) : _signal(contexts.signal) {}
    void Cleanup() override;

private:
    SignalContext& _signal;
};

}  // namespace Brindlewood::Tessellon

/*
 * Declares the cleanup step that destroys the debug message entities of the meta context.
 */
#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Debug messages live one frame.
class CleanupDebugSystem final : public Engine::ICleanupSystem {
public:
    explicit CleanupDebugSystem(Contexts& contexts);

    void Cleanup() override;

private:
    MetaGroup _messages;
    // Filled from the group before the loop, so destroying messages does not disturb the list
    // being walked.
    std::vector<MetaEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

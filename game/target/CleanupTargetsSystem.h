/*
 * Declares the cleanup step that gathers the entities flagged TargetExpired and takes the flag off
 * them.
 */
#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// TargetExpired lives for one frame.
class CleanupTargetsSystem final : public Engine::ICleanupSystem {
public:
    explicit CleanupTargetsSystem(Contexts& contexts)
        : _expired(contexts.game.GetGroup(GameMatcher::TargetExpired())) {}
    void Cleanup() override;

private:
    GameGroup _expired;
    // Kept between runs so its capacity is reused.
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

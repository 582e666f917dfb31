/*
 * Holds the group of entities with TapScore, obtained once at construction, for Cleanup to empty
 * on each call.
 */
#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// TapScore lives for one frame.
class CleanupScoreSystem final : public Engine::ICleanupSystem {
public:
    explicit CleanupScoreSystem(Contexts& contexts)
        : _scores(contexts.game.GetGroup(GameMatcher::TapScore())) {}
    void Cleanup() override;

private:
    GameGroup _scores;
    // Kept as a member so its storage can be reused between calls.
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

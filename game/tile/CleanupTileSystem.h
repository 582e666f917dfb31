#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Tap verdicts live from their judgement to the end of the frame.
class CleanupTileSystem final : public Engine::ICleanupSystem {
public:
    explicit CleanupTileSystem(Contexts& contexts)
        : _successes(contexts.game.GetGroup(GameMatcher::TapSuccess())),
          _failures(contexts.game.GetGroup(GameMatcher::TapFailed())) {}
    void Cleanup() override;

private:
    GameGroup _successes;
    GameGroup _failures;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Touches live for one frame: every TouchDown goes, then every TouchDownHit mark.
class CleanupInputSystem final : public Engine::ICleanupSystem {
public:
    explicit CleanupInputSystem(Contexts& contexts)
        : _touches(contexts.input.GetGroup(InputMatcher::TouchDown())),
          _hits(contexts.game.GetGroup(GameMatcher::TouchDownHit())) {}
    void Cleanup() override;

private:
    InputGroup _touches;
    GameGroup _hits;
    std::vector<InputEntity*> _touchBuffer;
    std::vector<GameEntity*> _hitBuffer;
};

}  // namespace Brindlewood::Tessellon

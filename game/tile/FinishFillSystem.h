#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// At the end of the frame in which a tile's target was used up: the target and its fill colour
// go, the fill empties and the tile asks for its next target.
class FinishFillSystem final : public Engine::ICleanupSystem {
public:
    explicit FinishFillSystem(Contexts& contexts)
        : _finished(contexts.game.GetGroup(GameMatcher::FillFinished())) {}
    void Cleanup() override;

private:
    GameGroup _finished;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A target left untapped plays the failure animation on its tile, except in the tutorial, where
// an expiry is only a reason to try again.
class RenderTargetExpiredSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit RenderTargetExpiredSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasTileView() && entity->isTargetExpired();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

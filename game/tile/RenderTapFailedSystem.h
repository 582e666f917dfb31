#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A miss plays the failure animation on the tile.
class RenderTapFailedSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit RenderTapFailedSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasTileView() && entity->isTapFailed();
    }
    void Execute(std::vector<GameEntity*>& entities) override;
};

}  // namespace Brindlewood::Tessellon

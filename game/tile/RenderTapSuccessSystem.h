#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A hit flashes its tile in the target's colour and asks for the cell's tap effect in that colour.
class RenderTapSuccessSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit RenderTapSuccessSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasTileView() && entity->hasTapSuccess();
    }
    void Execute(std::vector<GameEntity*>& entities) override;
};

}  // namespace Brindlewood::Tessellon

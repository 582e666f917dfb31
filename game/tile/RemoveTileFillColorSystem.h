#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A verdict takes the fill colour away, after this frame's render systems have drawn with it.
class RemoveTileFillColorSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit RemoveTileFillColorSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasTapSuccess() || entity->isTapFailed() || entity->isTargetExpired();
    }
    void Execute(std::vector<GameEntity*>& entities) override;
};

}  // namespace Brindlewood::Tessellon

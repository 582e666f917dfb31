#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Reports each new world claimed or skipped.
class UnlockedWorldTrackingSystem final : public Engine::ReactiveSystem<ActionEntity> {
public:
    explicit UnlockedWorldTrackingSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override {
        return entity->hasClickClaimUnlockedWorld() || entity->hasClickSkipUnlockedWorld();
    }
    void Execute(std::vector<ActionEntity*>& entities) override;
};

}  // namespace Brindlewood::Tessellon

/*
 * Picks out action entities that carry a claim or skip click and sends one analytics event for
 * each, naming the world.
 */
#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"
#include "game/tracking/TrackingService.h"

namespace Brindlewood::Tessellon {

// Reports each new world claimed or skipped.
class UnlockedWorldTrackingSystem final : public Engine::ReactiveSystem<ActionEntity> {
public:
    UnlockedWorldTrackingSystem(Contexts& contexts, Engine::IAnalyticsSink& analytics);

protected:
    // Execute reads everything that is not a claim as a skip, so no third kind may pass here.
    bool Filter(ActionEntity* entity) override {
        return entity->hasClickClaimUnlockedWorld() || entity->hasClickSkipUnlockedWorld();
    }
    void Execute(std::vector<ActionEntity*>& entities) override;

private:
    TrackingService _tracking;
};

}  // namespace Brindlewood::Tessellon

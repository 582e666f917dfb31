/*
 * Reacts to signal entities that carry a SelectWorld component, with a TrackingService held for
 * the reports.
 */
#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"
#include "game/tracking/TrackingService.h"

namespace Brindlewood::Tessellon {

// Reports each world chosen in the world menu.
class SelectWorldTrackingSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    SelectWorldTrackingSystem(Contexts& contexts, Engine::IAnalyticsSink& analytics);

protected:
    bool Filter(SignalEntity* entity) override { return entity->hasSelectWorld(); }
    // Takes a list, because several choices can be collected before the system runs; an entity
    // without SelectWorld is filtered out first.
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    TrackingService _tracking;
};

}  // namespace Brindlewood::Tessellon

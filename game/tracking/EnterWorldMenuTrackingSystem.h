/*
 * Collects action entities, keeps those flagged ClickWorldButton and hands them to Execute as one
 * batch.
 */
#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"
#include "game/tracking/TrackingService.h"

namespace Brindlewood::Tessellon {

// Reports that the world menu was opened.
class EnterWorldMenuTrackingSystem final : public Engine::ReactiveSystem<ActionEntity> {
public:
    EnterWorldMenuTrackingSystem(Contexts& contexts, Engine::IAnalyticsSink& analytics);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickWorldButton(); }
    void Execute(std::vector<ActionEntity*>& entities) override;

private:
    // Keeps its sink by reference, so the sink must outlive this system.
    TrackingService _tracking;
};

}  // namespace Brindlewood::Tessellon

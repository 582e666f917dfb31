/*
 * Listens on signal entities rather than game entities: Filter lets through those flagged
 * LevelLoaded, and Execute receives them together.
 */
#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"
#include "game/tracking/TrackingService.h"

namespace Brindlewood::Tessellon {

// Reports a loaded level as a started game.
class LevelLoadedTrackingSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    LevelLoadedTrackingSystem(Contexts& contexts, Engine::IAnalyticsSink& analytics);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isLevelLoaded(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    // LevelLoaded is a bare flag without a value; the game context gives access to state the
    // signal lacks.
    GameContext& _game;
    TrackingService _tracking;
};

}  // namespace Brindlewood::Tessellon

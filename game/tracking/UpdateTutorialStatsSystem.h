/*
 * Adds tutorial tap results, found on game entities, to totals kept in the game context.
 */
#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Counts the tutorial's good and wrong taps.
class UpdateTutorialStatsSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit UpdateTutorialStatsSystem(Contexts& contexts);

protected:
    // Execute tests these same two components, so a new kind of result must be added in both
    // places.
    bool Filter(GameEntity* entity) override {
        return entity->hasTapSuccess() || entity->isTapFailed();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Counts consecutive perfect taps; any other verdict ends the run.
class UpdatePerfectTapStreakSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    // Starts the streak at 0.
    explicit UpdatePerfectTapStreakSystem(Contexts& contexts);

    void ProcessEntity(GameEntity* entity);
    void IncrementStreak();
    void ResetStreak();

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasTapSuccess() || entity->isTapFailed();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

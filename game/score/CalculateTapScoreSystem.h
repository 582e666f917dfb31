#pragma once

#include <cstdint>
#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Points of each successful tap: inside the perfect window a fixed score times the streak
// (capped); outside it a linear ramp from the maximum at the perfect window's edge down to the
// minimum at the tap window's edge, rounded half to even.
class CalculateTapScoreSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit CalculateTapScoreSystem(Contexts& contexts);

    int32_t CalculateScore(double deltaSeconds);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasTapSuccess(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

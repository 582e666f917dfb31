#pragma once

#include <cstdint>
#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Good taps warm the game up: the lower half of the range covers the ramp of non-perfect
// scores, the upper half perfect taps up to the full streak multiplier. The temperature never
// falls from a tap; only the first tap of a frame counts.
class UpdateTemperatureTapScoreSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit UpdateTemperatureTapScoreSystem(Contexts& contexts);

    // minTemperature + (maxTemperature - minTemperature) * clamp01((score - minScore) /
    // (maxScore - minScore)).
    static float CalculateTemperature(int32_t score, int32_t minScore, int32_t maxScore,
                                      float minTemperature, float maxTemperature);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasTapScore(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    void UpdateTemperature(int32_t score);

    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Fires the tap effect of the cell each request names, then takes the request away.
class PlayTapSuccessEffectSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit PlayTapSuccessEffectSystem(Contexts& contexts);

    // Fires every effect on cell (x, y).
    void SpawnTapSuccessEffect(int x, int y, Engine::Color color);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasRequestTapSuccessEffect() && entity->hasGridPosition();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameGroup _effects;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

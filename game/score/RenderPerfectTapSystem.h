#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// While a perfect streak runs, every scored tap flashes the perfect-tap effect in the tile's
// colour.
class RenderPerfectTapSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit RenderPerfectTapSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasTapScore() && entity->hasTileFillColor();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _effects;
};

}  // namespace Brindlewood::Tessellon

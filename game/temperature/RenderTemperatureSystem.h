#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Hands the frame's final temperature, once, to every temperature view.
class RenderTemperatureSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit RenderTemperatureSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasTemperature(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _views;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The temperature the game starts with.
class InitTemperatureSystem final : public Engine::IInitializeSystem {
public:
    explicit InitTemperatureSystem(Contexts& contexts) : _game(contexts.game) {}
    void Initialize() override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

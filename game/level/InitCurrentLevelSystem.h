#pragma once

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The level to start from: the saved last finished level, or level 1 with the tutorial on a
// first start.
class InitCurrentLevelSystem final : public Engine::IInitializeSystem {
public:
    explicit InitCurrentLevelSystem(Contexts& contexts) : _game(contexts.game) {}
    void Initialize() override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Restores the saved high score; without one there is no HighScore yet.
class InitHighScoreSystem final : public Engine::IInitializeSystem {
public:
    explicit InitHighScoreSystem(Contexts& contexts) : _game(contexts.game) {}
    void Initialize() override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

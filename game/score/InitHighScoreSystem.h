#pragma once

#include "engine/ecs/Systems.h"
#include "engine/storage/KeyValueStore.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Restores the saved high score; without one there is no HighScore yet.
class InitHighScoreSystem final : public Engine::IInitializeSystem {
public:
    InitHighScoreSystem(Contexts& contexts, const Engine::KeyValueStore& store)
        : _game(contexts.game), _store(store) {}
    void Initialize() override;

private:
    GameContext& _game;
    const Engine::KeyValueStore& _store;
};

}  // namespace Brindlewood::Tessellon

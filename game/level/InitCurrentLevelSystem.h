#pragma once

#include "engine/ecs/Systems.h"
#include "engine/storage/KeyValueStore.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The level to start from: the saved last finished level, or level 1 with the tutorial on a
// first start.
class InitCurrentLevelSystem final : public Engine::IInitializeSystem {
public:
    InitCurrentLevelSystem(Contexts& contexts, const Engine::KeyValueStore& store)
        : _game(contexts.game), _store(store) {}
    void Initialize() override;

private:
    GameContext& _game;
    const Engine::KeyValueStore& _store;
};

}  // namespace Brindlewood::Tessellon

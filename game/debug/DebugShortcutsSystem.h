#pragma once

#include "engine/ecs/Systems.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Developer keys: S finishes the level at once, D erases all saved progress, Space taps every
// tile whose tap would succeed now.
class DebugShortcutsSystem final : public Engine::IExecuteSystem {
public:
    DebugShortcutsSystem(Contexts& contexts, const Engine::Input& input,
                         Engine::KeyValueStore& store)
        : _game(contexts.game), _input(input), _store(store) {}

    void Execute() override;

private:
    GameContext& _game;
    const Engine::Input& _input;
    Engine::KeyValueStore& _store;
};

}  // namespace Brindlewood::Tessellon

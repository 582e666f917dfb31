#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Saves the number of every level the player finishes, at once.
class SaveFinishedLevelSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    SaveFinishedLevelSystem(Contexts& contexts, Engine::KeyValueStore& store);

protected:
    bool Filter(GameEntity* entity) override { return entity->isLevelFinished(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    Engine::KeyValueStore& _store;
};

}  // namespace Brindlewood::Tessellon

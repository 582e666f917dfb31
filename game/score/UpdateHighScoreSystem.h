#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// At every level end a score above the best one (or above 0 when there is none) becomes the
// high score, marked new and saved at once; a new-high-score mark from the previous end goes.
class UpdateHighScoreSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    UpdateHighScoreSystem(Contexts& contexts, Engine::KeyValueStore& store);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->isLevelFinished() || entity->hasGameOver();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    Engine::KeyValueStore& _store;
};

}  // namespace Brindlewood::Tessellon

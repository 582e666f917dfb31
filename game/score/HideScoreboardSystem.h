#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The scoreboard is hidden at start-up and whenever a level finishes or is lost.
class HideScoreboardSystem final : public Engine::ReactiveSystem<GameEntity>,
                                   public Engine::IInitializeSystem {
public:
    explicit HideScoreboardSystem(Contexts& contexts);

    void Initialize() override;

protected:
    bool Filter(GameEntity* entity) override {
        return entity->isLevelFinished() || entity->hasGameOver();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    void HideView();

    GameGroup _scoreboards;
};

}  // namespace Brindlewood::Tessellon

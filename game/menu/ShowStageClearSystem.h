#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A finished level (or the tutorial, stage 1) plays the stage-clear banner with its number.
class ShowStageClearSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit ShowStageClearSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->isLevelFinished(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _banners;
};

}  // namespace Brindlewood::Tessellon

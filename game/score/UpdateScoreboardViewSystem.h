#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Every new score goes to the scoreboards: counted up to, or, when it is 0, shown at once.
class UpdateScoreboardViewSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit UpdateScoreboardViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasScore(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _scoreboards;
};

}  // namespace Brindlewood::Tessellon

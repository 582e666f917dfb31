#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A level of n bars is finished at the first grid step of bar n + 1.
class CheckLevelFinishedSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit CheckLevelFinishedSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasBeatTime(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Gives each tile that asks for it the earliest waiting target of its cell.
class ScheduleTargetSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit ScheduleTargetSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->isNextTargetRequested() && entity->hasGridPosition();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameGroup _waiting;
};

}  // namespace Brindlewood::Tessellon

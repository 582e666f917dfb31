#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Each beat reset of the tutorial begins an attempt: the previous target goes, and either the
// tutorial is finished (enough good taps) or a new target is placed on the centre tile, due at
// the first step of bar 2.
class ScheduleNextTutorialTargetSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    ScheduleNextTutorialTargetSystem(Contexts& contexts, Engine::Random& random);

    // The tile in the middle of the grid (nX / 2, nY / 2); false when the grid has none.
    bool TryGetCentreGridPositionEntity(GameEntity*& entity);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isBeatTimeWasReset(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    void ScheduleTutorialTarget(GameEntity* gridPositionEntity);
    Engine::Color GetRandomTargetColor() const;

    GameContext& _game;
    Engine::Random& _random;
    GameGroup _targets;
    GameGroup _played;
    GameGroup _gridPositions;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/core/Random.h"
#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// When a level is loaded, every target from the start position on (the failed bar when
// continuing, else the first bar) becomes a waiting entity with its colour. Targets on the same
// grid position share one colour; the last configured colour is never drawn.
class InitLevelTargetsSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    InitLevelTargetsSystem(Contexts& contexts, Engine::Random& random);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isLevelLoaded(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    template <class T>
    void TopUpPool(int index);
    GameContext& _game;
    Engine::Random& _random;
};

}  // namespace Brindlewood::Tessellon

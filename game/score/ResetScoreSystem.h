#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Score 0 at start-up and on every ResetScore request; the requests are consumed.
class ResetScoreSystem final : public Engine::ReactiveSystem<CommandEntity>,
                               public Engine::IInitializeSystem {
public:
    explicit ResetScoreSystem(Contexts& contexts);

    void Initialize() override;

protected:
    bool Filter(CommandEntity* entity) override { return entity->isResetScore(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

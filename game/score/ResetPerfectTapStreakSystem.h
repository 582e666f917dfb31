#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Streak 0 at start-up and in every frame in which the next level was requested.
class ResetPerfectTapStreakSystem final : public Engine::ReactiveSystem<CommandEntity>,
                                          public Engine::IInitializeSystem {
public:
    explicit ResetPerfectTapStreakSystem(Contexts& contexts);

    void Initialize() override;

protected:
    // The level systems consume the request earlier in the frame: it counts even when gone.
    bool Filter(CommandEntity*) override { return true; }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

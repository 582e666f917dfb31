#pragma once

#include <vector>

#include "engine/ecs/Matcher.h"
#include "engine/ecs/ReactiveSystem.h"
#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Shows the one view of `viewMatcher` (the progress bar, the scoreboard) when a level has been
// loaded.
class ShowViewOnLevelLoadedSystem : public Engine::ReactiveSystem<SignalEntity> {
public:
    ShowViewOnLevelLoadedSystem(Contexts& contexts, const Engine::Matcher& viewMatcher);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isLevelLoaded(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameGroup _views;
};

// Hides the one view of `viewMatcher` at start-up and whenever a level finishes or is lost.
class HideViewAtLevelEndSystem : public Engine::ReactiveSystem<GameEntity>,
                                 public Engine::IInitializeSystem {
public:
    HideViewAtLevelEndSystem(Contexts& contexts, const Engine::Matcher& viewMatcher);

    void Initialize() override;

protected:
    bool Filter(GameEntity* entity) override {
        return entity->isLevelFinished() || entity->hasGameOver();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    void Hide();

    GameGroup _views;
};

}  // namespace Brindlewood::Tessellon

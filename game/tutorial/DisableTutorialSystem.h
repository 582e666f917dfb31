#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Tutorial mode ends when the level-finished menus of the tutorial are shown.
class DisableTutorialSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit DisableTutorialSystem(Contexts& contexts);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isShowLevelFinishedMenu(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

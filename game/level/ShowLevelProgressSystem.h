#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A level that has been loaded shows the level progress bar.
class ShowLevelProgressSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit ShowLevelProgressSystem(Contexts& contexts);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isLevelLoaded(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameGroup _progressBar;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A loaded level (also after a restart or a continue) shows the scoreboard.
class ShowScoreboardSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit ShowScoreboardSystem(Contexts& contexts);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isLevelLoaded(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameGroup _scoreboards;
};

}  // namespace Brindlewood::Tessellon

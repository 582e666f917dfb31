#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A level that is asked for starts at its own temperature; the tutorial keeps what it has.
class UpdateTemperatureLoadingNextLevelSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit UpdateTemperatureLoadingNextLevelSystem(Contexts& contexts);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isLoadNextLevel(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

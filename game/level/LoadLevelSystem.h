#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// In the frame of a beat reset (outside the tutorial): put the current level in play and clear
// the end states.
class LoadLevelSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit LoadLevelSystem(Contexts& contexts);

protected:
    bool Filter(SignalEntity* entity) override { return entity->isBeatTimeWasReset(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    Contexts& _contexts;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Reports that the world menu was opened.
class EnterWorldMenuTrackingSystem final : public Engine::ReactiveSystem<ActionEntity> {
public:
    explicit EnterWorldMenuTrackingSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickWorldButton(); }
    void Execute(std::vector<ActionEntity*>& entities) override;
};

}  // namespace Brindlewood::Tessellon

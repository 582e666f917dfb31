#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Reports each world chosen in the world menu.
class SelectWorldTrackingSystem final : public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit SelectWorldTrackingSystem(Contexts& contexts);

protected:
    bool Filter(SignalEntity* entity) override { return entity->hasSelectWorld(); }
    void Execute(std::vector<SignalEntity*>& entities) override;
};

}  // namespace Brindlewood::Tessellon

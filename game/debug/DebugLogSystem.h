#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Shows the frame's debug messages on the debug label; the last one stays.
class DebugLogSystem final : public Engine::ReactiveSystem<MetaEntity> {
public:
    explicit DebugLogSystem(Contexts& contexts);

protected:
    bool Filter(MetaEntity* entity) override { return entity->hasDebugMessage(); }
    void Execute(std::vector<MetaEntity*>& entities) override;

private:
    MetaGroup _views;
    std::vector<MetaEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

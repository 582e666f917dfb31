#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A result of the tutorial (good tap, wrong tap, expired target) counts a good tap and, after
// a short pause, asks for the beat reset that starts the next attempt. Results that arrive
// while that reset is pending are ignored.
class TutorialTapResultSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit TutorialTapResultSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasTapSuccess() || entity->isTapFailed() || entity->isTargetExpired();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    Contexts& _contexts;
};

}  // namespace Brindlewood::Tessellon

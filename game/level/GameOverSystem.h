#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// A failed tap or an expired target ends the level (not in the tutorial, nor once the level
// has finished).
class GameOverSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit GameOverSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->isTapFailed() || entity->isTargetExpired();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _fills;
    GameGroup _effectRequests;
    std::vector<GameEntity*> _buffer;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Counts down every Wait by the frame's delta and runs its finishing action when it runs out.
// Game entities are counted before Command entities; the Wait is removed before its action
// runs, so an action may start a new Wait on the same entity (first counted next frame for a
// Game entity, this frame for a Command entity).
class UpdateWaitSystem final : public Engine::IExecuteSystem {
public:
    explicit UpdateWaitSystem(Contexts& contexts);

    void Execute() override;

    // r = remaining − delta; r > 0 keeps waiting through update(r), otherwise remove() and then
    // the action.
    template <class Update, class Remove>
    void ProcessWait(const WaitComponent& wait, Update&& update, Remove&& remove) {
        float remaining = wait.secondsRemaining - _game.realTime().deltaTime;
        if (remaining > 0.0f) {
            update(remaining);
            return;
        }
        std::function<void()> onFinish = wait.onFinish;
        remove();
        if (onFinish) {
            onFinish();
        }
    }

private:
    template <class TEntity, class TGroup>
    void CountDown(TGroup& group, std::vector<TEntity*>& snapshot);

    GameContext& _game;
    GameGroup _gameWaits;
    CommandGroup _commandWaits;
    std::vector<GameEntity*> _gameSnapshot;
    std::vector<CommandEntity*> _commandSnapshot;
};

}  // namespace Brindlewood::Tessellon

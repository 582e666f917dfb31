/*
 * Counts waits down in two passes, Game then Command, each over its own group and a reused
 * snapshot vector. ProcessWait decides whether a wait is replaced with the time left or removed
 * and finished.
 */
#include "game/actions/UpdateWaitSystem.h"

namespace Brindlewood::Tessellon {

UpdateWaitSystem::UpdateWaitSystem(Contexts& contexts)
    : _game(contexts.game),
      _gameWaits(contexts.game.GetGroup(GameMatcher::Wait())),
      _commandWaits(contexts.command.GetGroup(CommandMatcher::Wait())) {}

template <class TEntity, class TGroup>
void UpdateWaitSystem::CountDown(TGroup& group, std::vector<TEntity*>& snapshot) {
    // Finishing actions may add or remove waits, so the loop walks a copy and not the group
    // itself.
    group.GetEntities(snapshot);
    for (TEntity* entity : snapshot) {
        // An earlier action may have destroyed this entity or taken its wait away.
        if (!entity->isEnabled() || !entity->hasWait()) {
            continue;
        }
        const WaitComponent& wait = entity->wait();
        ProcessWait(
            wait, [&](float remaining) { entity->ReplaceWait(remaining, wait.onFinish); },
            [&] { entity->RemoveWait(); });
    }
}

void UpdateWaitSystem::Execute() {
    CountDown(_gameWaits, _gameSnapshot);
    CountDown(_commandWaits, _commandSnapshot);
}

}  // namespace Brindlewood::Tessellon

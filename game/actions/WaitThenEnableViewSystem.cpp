/*
 * Takes the frame's deltaTime off the time left on waiting entities and, once none is left, writes
 * the stored isEnabled into ViewEnabled.
 */
#include "game/actions/WaitThenEnableViewSystem.h"

namespace Brindlewood::Tessellon {

WaitThenEnableViewSystem::WaitThenEnableViewSystem(Contexts& contexts)
    : _game(contexts.game),
      _group(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::ViewEnabled(), GameMatcher::WaitThenEnableView()}))) {}

void WaitThenEnableViewSystem::Execute() {
    float delta = _game.realTime().deltaTime;
    _group.GetEntities(_snapshot);
    for (GameEntity* entity : _snapshot) {
        // The loop removes and replaces components that decide group membership, so it walks a
        // snapshot and checks both components again.
        if (!entity->hasWaitThenEnableView() || !entity->hasViewEnabled()) {
            continue;
        }
        auto wait = entity->waitThenEnableView();
        float remaining = wait.secondsRemaining - delta;
        // With 0.02 s left and a delta of 0.016, 0.004 is stored; the next such frame switches the
        // view.
        if (remaining <= 0.0f) {
            entity->RemoveWaitThenEnableView();
            entity->ReplaceViewEnabled(wait.isEnabled);
        } else {
            entity->ReplaceWaitThenEnableView(remaining, wait.isEnabled);
        }
    }
}

}  // namespace Brindlewood::Tessellon

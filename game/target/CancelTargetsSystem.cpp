/*
 * Splits the entities holding a Target by their UnscheduledTarget flag: waiting ones are
 * destroyed, tiles stay and lose just the component.
 */
#include "game/target/CancelTargetsSystem.h"

namespace Brindlewood::Tessellon {

CancelTargetsSystem::CancelTargetsSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::LevelFinished(), GameMatcher::GameOver()})),
      _targets(contexts.game.GetGroup(GameMatcher::Target())) {}

void CancelTargetsSystem::Execute(std::vector<GameEntity*>&) {
    // A copied list, since both branches below shrink the group.
    _targets.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        if (e->isUnscheduledTarget()) {
            e->Destroy();
        } else {
            e->RemoveTarget();
        }
    }
}

}  // namespace Brindlewood::Tessellon

/*
 * Serves tiles that carry NextTargetRequested. For each one the waiting group is searched for
 * targets on the tile's cell, the lowest total sixteenth wins, and its target and colour move to
 * the tile before the waiting entity is destroyed.
 */
#include "game/target/ScheduleTargetSystem.h"

#include <limits>

#include "game/time/BeatUtils.h"

namespace Brindlewood::Tessellon {

ScheduleTargetSystem::ScheduleTargetSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::AllOf({GameMatcher::NextTargetRequested(),
                                                        GameMatcher::GridPosition()})),
      _waiting(contexts.game.GetGroup(GameMatcher::AllOf(
          {GameMatcher::Target(), GameMatcher::UnscheduledTarget(), GameMatcher::TargetColor()}))) {
}

void ScheduleTargetSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* tile : entities) {
        const auto& cell = tile->gridPosition();
        GameEntity* earliest = nullptr;
        int32_t earliestKey = std::numeric_limits<int32_t>::max();
        for (GameEntity* waiting : _waiting) {
            const Target& t = waiting->target().value;
            if (t.X() != cell.x || t.Y() != cell.y) {
                continue;
            }
            int32_t key = BeatUtils::GetTotalSixteenths(t.Time());
            // The strict comparison keeps the first one met when two share a sixteenth.
            if (earliest == nullptr || key < earliestKey) {
                earliest = waiting;
                earliestKey = key;
            }
        }
        if (earliest != nullptr) {
            // Copied before Destroy, which takes the source components away.
            tile->ReplaceTarget(earliest->target().value);
            tile->ReplaceTargetColor(earliest->targetColor().color);
            earliest->isUnscheduledTarget(false);
            earliest->Destroy();
        }
        // Cleared even when nothing waits for this cell; the tile then keeps what it had.
        tile->isNextTargetRequested(false);
    }
}

}  // namespace Brindlewood::Tessellon

#include "game/core/GameSystems.h"

#include "game/core/CleanupActionsSystem.h"
#include "game/core/CleanupSignalsSystem.h"
#include "game/core/UpdateWaitSystem.h"
#include "game/core/WaitThenEnableViewSystem.h"
#include "game/entities/EventSystems.h"

namespace Brindlewood::Tessellon {

GameSystems::GameSystems(Contexts& contexts) : Feature("Game Systems") {
    // Clocks and waits.
    Add<UpdateWaitSystem>(contexts);

    // View switches after a delay.
    Add<WaitThenEnableViewSystem>(contexts);

    // Analytics, then the change listeners: views hear of this frame's changes last.
    Add<TrackingSystems>(contexts);
    Add<GameEventSystems>(contexts);

    // Cleanup: the one-frame contexts are emptied.
    Add<CleanupActionsSystem>(contexts);
    Add<CleanupSignalsSystem>(contexts);
}

TrackingSystems::TrackingSystems(Contexts& /*contexts*/) : Feature("Tracking Systems") {}

}  // namespace Brindlewood::Tessellon

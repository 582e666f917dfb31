/*
 * Copies the engine's time and delta into RealTime, where the other clock systems read them.
 */
#include "game/time/UpdateRealTimeSystem.h"

#include "engine/core/Time.h"

namespace Brindlewood::Tessellon {

void UpdateRealTimeSystem::Execute() {
    const Engine::Time& time = _time;
    _game.ReplaceRealTime(time.timeAsDouble(), time.deltaTime());
}

}  // namespace Brindlewood::Tessellon

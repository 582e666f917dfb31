#include "game/time/ClockSource.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"

namespace Brindlewood::Tessellon {

ClockSource ClockSource::Engine() {
    return {[] { return Engine::AudioEngine::Shared().dspTime(); },
            [] { return Engine::Time::Shared().unscaledDeltaTime(); },
            [] { return Engine::AudioEngine::Shared().clockStep(); }};
}

}  // namespace Brindlewood::Tessellon

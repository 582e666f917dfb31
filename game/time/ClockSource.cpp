/*
 * Builds a ClockSource whose lambdas hold references, so the audio engine and the time object must
 * outlive every copy of it.
 */
#include "game/time/ClockSource.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"

namespace Brindlewood::Tessellon {

ClockSource ClockSource::Of(Engine::AudioEngine& audio, const Engine::Time& time) {
    return {[&audio] { return audio.dspTime(); }, [&time] { return time.unscaledDeltaTime(); },
            [&audio] { return audio.clockStep(); }};
}

}  // namespace Brindlewood::Tessellon

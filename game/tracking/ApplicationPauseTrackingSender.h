#pragma once

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Reports a player who leaves the tutorial (the application goes to the background) and comes
// back, with the taps made so far. Outside the tutorial it reports nothing.
class ApplicationPauseTrackingSender final : public Engine::Behaviour {
public:
    explicit ApplicationPauseTrackingSender(Contexts& contexts) : _contexts(contexts) {}

    void OnApplicationPause(bool paused) override;

private:
    Contexts& _contexts;
};

}  // namespace Brindlewood::Tessellon

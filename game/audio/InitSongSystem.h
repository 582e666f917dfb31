#pragma once

#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// At start-up: the song is "velmora", and after preScheduleDelay seconds of frame time a
// ScheduleSong request asks for its track to be scheduled.
class InitSongSystem final : public Engine::IInitializeSystem {
public:
    static constexpr const char* SongName = "velmora";

    explicit InitSongSystem(Contexts& contexts);

    void Initialize() override;

private:
    GameContext& _game;
};

}  // namespace Brindlewood::Tessellon

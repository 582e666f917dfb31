#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Schedules the current song's track on the music view, postScheduleDelay ahead on the audio
// clock, and starts the loop bookkeeping (SongTime) from that moment. The requests are
// consumed. An unknown song is logged ("SongConfig not found: ") and nothing plays.
class ScheduleSongSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit ScheduleSongSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->isScheduleSong(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    GameContext& _game;
    GameGroup _musicViews;
};

}  // namespace Brindlewood::Tessellon

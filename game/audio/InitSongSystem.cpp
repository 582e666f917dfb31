/*
 * Sets the current song and leaves an entity that turns into the ScheduleSong request when its
 * wait ends.
 */
#include "game/audio/InitSongSystem.h"

#include "game/config/Configs.h"

namespace Brindlewood::Tessellon {

InitSongSystem::InitSongSystem(Contexts& contexts) : _game(contexts.game) {}

void InitSongSystem::Initialize() {
    _game.SetCurrentSong(SongName);
    GameEntity* request = _game.CreateEntity();
    // The callback keeps the raw pointer, so the entity must outlive its wait.
    request->AddWait(_game.songsConfig().value->preScheduleDelay,
                     [request] { request->isScheduleSong(true); });
}

}  // namespace Brindlewood::Tessellon

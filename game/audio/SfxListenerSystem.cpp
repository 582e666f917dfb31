/*
 * Turns the end of a level into sound requests, each a new command entity that carries the sound's
 * name.
 */
#include "game/audio/SfxListenerSystem.h"

namespace Brindlewood::Tessellon {

SfxListenerSystem::SfxListenerSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::LevelFinished(), GameMatcher::GameOver()})),
      _command(contexts.command) {}

void SfxListenerSystem::Request(const char* name) {
    _command.CreateEntity()->AddPlaySfx(name);
}

void SfxListenerSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        // Filter lets every collected entity through, so both states are checked here. The checks
        // are independent: an entity with both asks for all three sounds, the finish first.
        if (e->isLevelFinished()) {
            Request(LevelFinishedSfx);
        }
        if (e->hasGameOver()) {
            Request(GameOverSfx);
            Request(GameOverExplosionSfx);
        }
    }
}

}  // namespace Brindlewood::Tessellon

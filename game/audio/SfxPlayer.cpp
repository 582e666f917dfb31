/*
 * Turns each Play call into a new command entity that carries the stored effect name.
 */
#include "game/audio/SfxPlayer.h"

namespace Brindlewood::Tessellon {

SfxPlayer::SfxPlayer(std::string sfxName, Contexts& contexts)
    : _sfxName(std::move(sfxName)), _contexts(contexts) {}

void SfxPlayer::Play() {
    _contexts.command.CreateEntity()->AddPlaySfx(_sfxName);
}

}  // namespace Brindlewood::Tessellon

#include "game/audio/SfxPlayer.h"

namespace Brindlewood::Tessellon {

SfxPlayer::SfxPlayer(std::string sfxName, Contexts* contexts)
    : _sfxName(std::move(sfxName)), _contexts(contexts) {}

void SfxPlayer::Play() {
    Contexts& contexts = _contexts ? *_contexts : Contexts::sharedInstance();
    contexts.command.CreateEntity()->AddPlaySfx(_sfxName);
}

}  // namespace Brindlewood::Tessellon

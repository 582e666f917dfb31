/*
 * Answers PlaySfx commands by looking up the named clip in the sfx config and starting it on the
 * effects view if there is one.
 */
#include "game/audio/PlaySfxSystem.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "game/config/Configs.h"
#include "game/shared/IAudioView.h"

namespace Brindlewood::Tessellon {

namespace {

// Searches in config order, so of two entries with the same clip name the first one's volume
// counts; entries without a clip are passed over. The result points into config.sfxs.
const SfxData* FindSfx(const SfxConfig& config, const std::string& name) {
    for (const SfxData& sfx : config.sfxs) {
        if (sfx.audioClip != nullptr && sfx.audioClip->name() == name) {
            return &sfx;
        }
    }
    return nullptr;
}

}  // namespace

PlaySfxSystem::PlaySfxSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::PlaySfx()),
      _game(contexts.game),
      _sfxViews(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::AudioView(), GameMatcher::SfxAudio()}))) {}

void PlaySfxSystem::Execute(std::vector<CommandEntity*>& entities) {
    const SfxConfig& config = *_game.sfxConfig().value;
    for (CommandEntity* command : entities) {
        const std::string& name = command->playSfx().name;
        if (const SfxData* sfx = FindSfx(config, name)) {
            if (GameEntity* view = _sfxViews.GetSingleEntity()) {
                view->audioView().value->Play(sfx->audioClip, sfx->volume, 0.0f);
            }
        } else {
            Engine::Log::Error("AudioClip not found: " + name);
        }
        // The name is a reference into the command, so the command may go only after its last use,
        // the error message included.
        command->Destroy();
    }
}

}  // namespace Brindlewood::Tessellon

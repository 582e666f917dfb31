/*
 * Plays clips on a fixed pool of voices and makes the view reachable through a Game entity. Play()
 * and PlayScheduled() both prepare a voice through InitVoice() and GetVoice(), and differ only in
 * how they start it. Systems can find the view only after Awake() has created and tagged the
 * entity.
 */
#include "game/audio/AudioView.h"

#include <stdexcept>

namespace Brindlewood::Tessellon {

AudioView::AudioView(Type audioType, std::vector<Engine::AudioVoice> voices, Contexts& contexts)
    : _voices(std::move(voices)), _audioType(audioType), _contexts(contexts) {
    // GetVoice() falls back on front(), which is undefined for an empty vector, so an empty pool
    // is refused here.
    if (_voices.empty()) {
        throw std::invalid_argument("AudioView needs at least one voice");
    }
    // The track is scheduled once and must repeat without a gap for the rest of the run.
    for (Engine::AudioVoice& voice : _voices) {
        // Notes and effects get false, so their voices end with the clip and become free for
        // GetVoice() again.
        voice.SetLoop(_audioType == Type::Music);
    }
}

void AudioView::Awake() {
    _entity = _contexts.game.CreateEntity();
    _entity->AddAudioView(this);
    switch (_audioType) {
        case Type::Music:
            _entity->isMusicAudio(true);
            break;
        case Type::Notes:
            _entity->isNotesAudio(true);
            break;
        case Type::Sfx:
            _entity->isSfxAudio(true);
            break;
    }
}

Engine::AudioVoice& AudioView::GetVoice() {
    for (Engine::AudioVoice& voice : _voices) {
        if (!voice.IsPlaying()) {
            return voice;
        }
    }
    return _voices.front();
}

Engine::AudioVoice& AudioView::InitVoice(const Engine::AudioClip* clip, float volume, float pan) {
    Engine::AudioVoice& voice = GetVoice();
    voice.SetClip(clip);
    voice.SetVolume(volume);
    voice.SetPan(pan);
    return voice;
}

void AudioView::Play(const Engine::AudioClip* clip, float volume, float pan) {
    InitVoice(clip, volume, pan).Play();
}

void AudioView::PlayScheduled(const Engine::AudioClip* clip, double dspTime, float volume,
                              float pan) {
    InitVoice(clip, volume, pan).PlayScheduled(dspTime);
}

void AudioView::Stop() {
    for (Engine::AudioVoice& voice : _voices) {
        voice.Stop();
    }
}

}  // namespace Brindlewood::Tessellon

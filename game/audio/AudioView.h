#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioVoice.h"
#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"
#include "game/shared/IAudioView.h"

namespace Brindlewood::Tessellon {

// One of the scene's three sound outputs, with a small fixed pool of voices. When it is
// created it makes its Game entity with AudioView and the flag of its role (MusicAudio,
// NotesAudio or SfxAudio), through which systems find it. A clip goes to the first voice that
// is not playing; when all are busy, the first voice of the pool is cut off and reused. A
// voice scheduled for later counts as playing, so scheduled notes are never taken over while
// there are voices enough. The music view's voices loop their clip.
class AudioView final : public Engine::Behaviour, public IAudioView {
public:
    enum class Type : int32_t { Music = 0, Notes = 1, Sfx = 2 };

    // `voices` is the pool, in order (at least one; std::invalid_argument otherwise). The
    // entity goes into `contexts`.
    AudioView(Type audioType, std::vector<Engine::AudioVoice> voices, Contexts& contexts);

    void Play(const Engine::AudioClip* clip, float volume, float pan) override;
    void PlayScheduled(const Engine::AudioClip* clip, double dspTime, float volume,
                       float pan) override;
    void Stop() override;

    // The first voice that is not playing, else the first voice of the pool.
    Engine::AudioVoice& GetVoice();
    // A voice from GetVoice with the clip, volume and pan set, ready to start.
    Engine::AudioVoice& InitVoice(const Engine::AudioClip* clip, float volume, float pan);

    Type audioType() const { return _audioType; }
    const std::vector<Engine::AudioVoice>& voices() const { return _voices; }
    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    std::vector<Engine::AudioVoice> _voices;
    Type _audioType;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

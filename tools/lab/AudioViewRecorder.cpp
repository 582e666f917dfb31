/*
 * Swaps itself into the audio view component of one entity, so a sound request goes to the sink as
 * a JSON event first and then on to the displaced view. That view is held from construction to
 * destruction and must stay alive throughout.
 */
#include "tools/lab/AudioViewRecorder.h"

#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon::Lab {

AudioViewRecorder::AudioViewRecorder(GameContext& game, const Engine::Matcher& role,
                                     std::string eventName, Sink sink)
    : _eventName(std::move(eventName)), _sink(std::move(sink)) {
    GameGroup views = game.GetGroup(GameMatcher::AllOf({GameMatcher::AudioView(), role}));
    // With several matches, the last one visited is used.
    for (GameEntity* e : views) {
        _entity = e;
    }
    if (_entity == nullptr) {
        throw std::runtime_error("the scene has no audio view for " + _eventName + "s");
    }
    // Read before the replace below; afterwards the component holds this recorder, which would
    // then forward to itself.
    _view = _entity->audioView().value;
    _entity->ReplaceAudioView(this);
}

AudioViewRecorder::~AudioViewRecorder() {
    // A view that something else has installed since then stays in place.
    if (_entity != nullptr && _entity->hasAudioView() && _entity->audioView().value == this) {
        _entity->ReplaceAudioView(_view);
    }
}

void AudioViewRecorder::Play(const Engine::AudioClip* clip, float volume, float pan) {
    _sink({{"event", _eventName},
           {"clip", clip != nullptr ? clip->name() : ""},
           {"volume", volume},
           {"pan", pan}});
    _view->Play(clip, volume, pan);
}

void AudioViewRecorder::PlayScheduled(const Engine::AudioClip* clip, double dspTime, float volume,
                                      float pan) {
    _sink({{"event", _eventName},
           {"clip", clip != nullptr ? clip->name() : ""},
           {"dsp_time", dspTime},
           {"volume", volume},
           {"pan", pan}});
    _view->PlayScheduled(clip, dspTime, volume, pan);
}

void AudioViewRecorder::Stop() {
    _sink({{"event", _eventName + "_stop"}});
    _view->Stop();
}

}  // namespace Brindlewood::Tessellon::Lab

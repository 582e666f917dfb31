#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ecs/Matcher.h"
#include "game/shared/IAudioView.h"

namespace Brindlewood::Tessellon {
class GameContext;
class GameEntity;
}  // namespace Brindlewood::Tessellon

namespace Brindlewood::Tessellon::Lab {

// Stands in front of one of the scene's audio views (the one whose entity carries `role`):
// every sound the game asks it for is reported, then played by the real view. It puts the
// real view back when it goes.
class AudioViewRecorder final : public IAudioView {
public:
    using Sink = std::function<void(nlohmann::ordered_json)>;

    AudioViewRecorder(GameContext& game, const Engine::Matcher& role, std::string eventName,
                      Sink sink);
    ~AudioViewRecorder() override;
    AudioViewRecorder(const AudioViewRecorder&) = delete;
    AudioViewRecorder& operator=(const AudioViewRecorder&) = delete;

    void Play(const Engine::AudioClip* clip, float volume, float pan) override;
    void PlayScheduled(const Engine::AudioClip* clip, double dspTime, float volume,
                       float pan) override;
    void Stop() override;

private:
    GameEntity* _entity = nullptr;
    IAudioView* _view = nullptr;
    std::string _eventName;
    Sink _sink;
};

}  // namespace Brindlewood::Tessellon::Lab

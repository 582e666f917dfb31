#include "game/temperature/FilterCutoffTemperatureView.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Tessellon {

namespace {
constexpr const char* kCutoffParameter = "Cutoff";
}

FilterCutoffTemperatureView::FilterCutoffTemperatureView(Fields fields, Contexts& contexts)
    : _fields(fields), _contexts(contexts) {}

void FilterCutoffTemperatureView::Awake() {
    SetCutoff(_fields.defaultCutoff);
    _entity = _contexts.game.CreateEntity();
    object().Link(_entity);
    _entity->AddTemperatureView(this);
}

void FilterCutoffTemperatureView::SetTemperature(float temperature) {
    StopSequence(_fade);
    const float duration =
        _temperature < temperature ? _fields.openFadeDuration : _fields.closeFadeDuration;
    _fade = StartSequence(Fade(_temperature, temperature, duration));
}

Engine::Sequence FilterCutoffTemperatureView::Fade(float from, float to, float duration) {
    if (std::fabs(duration) < 0.001f) {
        UpdateTemperature(to);
        co_return;
    }
    const Engine::Time& time = Engine::Time::Shared();
    const float startTime = time.time();
    const float endTime = startTime + duration;
    while (time.time() <= endTime) {
        UpdateTemperature(from +
                          (to - from) * Engine::Clamp01((time.time() - startTime) / duration));
        co_await Engine::NextFrame();
    }
    UpdateTemperature(to);
}

float FilterCutoffTemperatureView::CalculateCutoff(float temperature) const {
    const float squared = temperature * temperature;
    return _fields.minCutoff +
           (_fields.maxCutoff - _fields.minCutoff) * Engine::Clamp01(squared * squared);
}

void FilterCutoffTemperatureView::UpdateTemperature(float temperature) {
    _temperature = temperature;
    SetCutoff(CalculateCutoff(temperature));
}

void FilterCutoffTemperatureView::SetCutoff(float cutoff) {
    _cutoff = cutoff;
    Engine::AudioMixer& mixer =
        _fields.mixer != nullptr ? *_fields.mixer : Engine::AudioEngine::Shared().mixer();
    mixer.SetFloat(kCutoffParameter, cutoff);
}

}  // namespace Brindlewood::Tessellon

/*
 * Drives a mixer parameter from the temperature, fading the temperature itself and deriving the
 * cutoff from it at each step. SetTemperature records the fade's ends and takes the first step;
 * LateUpdate takes the later ones until StepFade lands on the target. Disabling the view stops a
 * fade where it is.
 */
#include "game/temperature/FilterCutoffTemperatureView.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Tessellon {

namespace {
constexpr const char* kCutoffParameter = "Cutoff";
}

FilterCutoffTemperatureView::FilterCutoffTemperatureView(Fields fields, Contexts& contexts)
    : _fields(fields), _contexts(contexts) {}

void FilterCutoffTemperatureView::Awake() {
    // Set directly, so the stored temperature stays 0 and the first fade starts from there.
    SetCutoff(_fields.defaultCutoff);
    _entity = _contexts.game.CreateEntity();
    object().Link(_entity);
    _entity->AddTemperatureView(this);
}

void FilterCutoffTemperatureView::SetTemperature(float temperature) {
    _fading = false;
    if (!enabled() || !object().activeInHierarchy()) {
        return;  // an inactive view follows nothing
    }
    const float duration =
        _temperature < temperature ? _fields.openFadeDuration : _fields.closeFadeDuration;
    // Such a short fade is applied at once, which also keeps StepFade from dividing by zero.
    if (std::fabs(duration) < 0.001f) {
        UpdateTemperature(temperature);
        return;
    }
    const Engine::Time& time = scene().services().time;
    // Starts from the value reached so far, so interrupting a fade causes no jump.
    _fadeFrom = _temperature;
    _fadeTo = temperature;
    _fadeStart = time.time();
    _fadeEnd = _fadeStart + duration;
    _fadeDuration = duration;
    _fadeBegan = time.frameCount();
    _fading = true;
    StepFade();  // the first step at once
}

void FilterCutoffTemperatureView::LateUpdate() {
    // SetTemperature already stepped in the frame the fade began.
    if (_fading && scene().services().time.frameCount() != _fadeBegan) {
        StepFade();
    }
}

void FilterCutoffTemperatureView::StepFade() {
    const float now = scene().services().time.time();
    if (now <= _fadeEnd) {
        // From 0.2 to 0.8 over 0.5 s, the value after 0.1 s is 0.2 + 0.6 * 0.2 = 0.32.
        UpdateTemperature(_fadeFrom + (_fadeTo - _fadeFrom) *
                                          Engine::Clamp01((now - _fadeStart) / _fadeDuration));
        return;
    }
    _fading = false;
    UpdateTemperature(_fadeTo);
}

float FilterCutoffTemperatureView::CalculateCutoff(float temperature) const {
    // Squared twice for the fourth power: 0.5 gives 0.0625, so half the temperature opens a
    // sixteenth of the range.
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
        _fields.mixer != nullptr ? *_fields.mixer : scene().services().audio.mixer();
    mixer.SetFloat(kCutoffParameter, cutoff);
}

}  // namespace Brindlewood::Tessellon

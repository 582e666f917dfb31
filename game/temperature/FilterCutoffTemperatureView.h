#pragma once

#include "engine/scene/Behaviour.h"
#include <cstdint>

#include "game/entities/Contexts.h"
#include "game/shared/ITemperatureView.h"

namespace Brindlewood::Engine {
class AudioMixer;
}

namespace Brindlewood::Tessellon {

// The music's low-pass filter follows the temperature: nearly closed while the game is cold,
// opening sharply as it gets hot (the cutoff goes with the fourth power of the temperature).
// Changes fade in over a short time, faster when opening than when closing, so the music never
// jumps.
class FilterCutoffTemperatureView final : public Engine::Behaviour, public ITemperatureView {
public:
    // The sound designers' settings; cutoffs in Hz, durations in seconds.
    struct Fields {
        // The mix whose "Cutoff" is driven; nullptr: the shared audio engine's.
        Engine::AudioMixer* mixer = nullptr;
        float minCutoff = 0.0f;
        float maxCutoff = 0.0f;
        float openFadeDuration = 0.0f;
        float closeFadeDuration = 0.0f;
        float defaultCutoff = 0.0f;
    };

    explicit FilterCutoffTemperatureView(Fields fields,
                                         Contexts& contexts);

    void SetTemperature(float temperature) override;

    // The cutoff of a temperature: minCutoff + (maxCutoff - minCutoff) * clamp01(t^4).
    float CalculateCutoff(float temperature) const;
    float temperature() const { return _temperature; }
    float cutoff() const { return _cutoff; }
    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override { _fading = false; }

private:
    // One step of the fade: the temperature of this moment, or the target once it is over.
    void StepFade();
    void UpdateTemperature(float temperature);
    void SetCutoff(float cutoff);

    Fields _fields;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
    // The fade under way, stepped once a frame from the frame after it began; held here
    // rather than in a sequence of its own, so a change of temperature allocates nothing.
    bool _fading = false;
    int64_t _fadeBegan = 0;  // frame
    float _fadeFrom = 0.0f;
    float _fadeTo = 0.0f;
    float _fadeStart = 0.0f;
    float _fadeEnd = 0.0f;
    float _fadeDuration = 0.0f;
    float _temperature = 0.0f;
    float _cutoff = 0.0f;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "game/effects/PulserView.h"

namespace Brindlewood::Engine {
class SceneObject;
}

namespace Brindlewood::Tessellon {

// Jolts two cameras by a unit step on the counts, in a fixed ten-pattern cycle per camera whose
// moves add up to nothing, so each camera keeps coming back to where it started. Two counts of
// three go to the second camera, one to the first.
class StreamParticlesPulserView final : public PulserView {
public:
    // One jolt: the camera's move, and when it happens as a part of the count.
    class StutterConfig {
    public:
        constexpr StutterConfig(Engine::Vector2 translate, float normalizedTime)
            : _translate(translate), _normalizedTime(normalizedTime) {}
        constexpr Engine::Vector2 Translate() const { return _translate; }
        constexpr float NormalizedTime() const { return _normalizedTime; }

    private:
        Engine::Vector2 _translate;
        float _normalizedTime;
    };

    static constexpr int kPatternCount = 10;
    // The patterns every camera runs through, in order.
    static const std::array<std::vector<StutterConfig>, kPatternCount> StutterConfigs;

    struct Fields {
        Engine::SceneObject* camera1 = nullptr;
        Engine::SceneObject* camera2 = nullptr;
    };

    // Throws SceneError when a camera is missing.
    explicit StreamParticlesPulserView(Fields fields);

    void Pulse(float duration) override;

    int currentCameraIndex() const { return _currentCameraIndex; }

private:
    void IncrementCurrentCameraIndex();
    void StutterCamera1(float duration);
    void StutterCamera2(float duration);
    // A pattern under way on one camera, stepped each frame (a count's jolt costs no
    // allocation).
    struct Jolt {
        Engine::SceneObject* camera = nullptr;
        const std::vector<StutterConfig>* configs = nullptr;  // null: the slot is free
        size_t next = 0;
        float duration = 0.0f;
        float elapsed = 0.0f;
        int64_t startFrame = 0;
    };

    void Update() override;
    void Stutter(float duration, Engine::SceneObject& cameraTransform,
                 const std::vector<StutterConfig>& configs);
    // Makes every move whose moment has come, in order; frees the slot after the last.
    void Advance(Jolt& jolt);
    // Makes the remaining moves at once.
    void Finish(Jolt& jolt);

    Engine::SceneObject* _camera1;
    Engine::SceneObject* _camera2;
    int _currentCameraIndex = 0;
    int _stutterIndex1 = 0;
    int _stutterIndex2 = 3;
    std::array<Jolt, 4> _jolts{};
    size_t _oldestJolt = 0;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sequence/Sequence.h"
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
    void Stutter(float duration, Engine::SceneObject& cameraTransform,
                 const std::vector<StutterConfig>& configs);
    Engine::Sequence StutterSequence(float duration, Engine::SceneObject& cameraTransform,
                                     const std::vector<StutterConfig>& configs);

    Engine::SceneObject* _camera1;
    Engine::SceneObject* _camera2;
    int _currentCameraIndex = 0;
    int _stutterIndex1 = 0;
    int _stutterIndex2 = 3;
};

}  // namespace Brindlewood::Tessellon

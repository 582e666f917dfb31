#include "game/effects/StreamParticlesPulserView.h"

#include "engine/core/Time.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Tessellon {

const std::array<std::vector<StreamParticlesPulserView::StutterConfig>,
                 StreamParticlesPulserView::kPatternCount>
    StreamParticlesPulserView::StutterConfigs = {{
        {{{-1.0f, 0.0f}, 0.0f}},
        {{{0.0f, -1.0f}, 0.0f}},
        {{{-1.0f, 0.0f}, 0.0f}},
        {{{0.0f, -1.0f}, 0.0f}},
        {{{1.0f, 0.0f}, 0.0f}, {{-1.0f, 0.0f}, 0.5f}},
        {{{1.0f, 0.0f}, 0.0f}},
        {{{0.0f, 1.0f}, 0.0f}},
        {{{1.0f, 0.0f}, 0.0f}},
        {{{0.0f, 1.0f}, 0.0f}},
        {{{-1.0f, 0.0f}, 0.0f}, {{1.0f, 0.0f}, 0.5f}},
    }};

StreamParticlesPulserView::StreamParticlesPulserView(Fields fields)
    : _camera1(fields.camera1), _camera2(fields.camera2) {
    if (_camera1 == nullptr || _camera2 == nullptr) {
        throw Engine::SceneError("StreamParticlesPulserView: a camera is missing");
    }
}

void StreamParticlesPulserView::Pulse(float duration) {
    IncrementCurrentCameraIndex();
    if (_currentCameraIndex != 0) {
        StutterCamera2(duration);
    } else {
        StutterCamera1(duration);
    }
}

void StreamParticlesPulserView::IncrementCurrentCameraIndex() {
    _currentCameraIndex = _currentCameraIndex > 1 ? 0 : _currentCameraIndex + 1;
}

void StreamParticlesPulserView::StutterCamera1(float duration) {
    const auto& configs = StutterConfigs[static_cast<size_t>(_stutterIndex1)];
    ++_stutterIndex1;
    Stutter(duration, *_camera1, configs);
    if (_stutterIndex1 >= kPatternCount) {
        _stutterIndex1 = 0;
    }
}

void StreamParticlesPulserView::StutterCamera2(float duration) {
    const auto& configs = StutterConfigs[static_cast<size_t>(_stutterIndex2)];
    ++_stutterIndex2;
    Stutter(duration, *_camera2, configs);
    if (_stutterIndex2 >= kPatternCount) {
        _stutterIndex2 = 0;
    }
}

void StreamParticlesPulserView::Stutter(float duration, Engine::SceneObject& cameraTransform,
                                        const std::vector<StutterConfig>& configs) {
    // Not stopping earlier jolts: an unfinished pattern still makes its return move.
    StartSequence(StutterSequence(duration, cameraTransform, configs));
}

Engine::Sequence StreamParticlesPulserView::StutterSequence(
    float duration, Engine::SceneObject& cameraTransform,
    const std::vector<StutterConfig>& configs) {
    float elapsed = 0.0f;
    for (const StutterConfig& step : configs) {
        while (elapsed < step.NormalizedTime() * duration) {
            co_await Engine::NextFrame();
            elapsed += Engine::Time::Shared().deltaTime();
        }
        cameraTransform.Translate({step.Translate(), 0.0f});
    }
}

}  // namespace Brindlewood::Tessellon

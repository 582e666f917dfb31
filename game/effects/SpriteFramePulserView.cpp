#include "game/effects/SpriteFramePulserView.h"

#include <utility>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneError.h"

namespace Brindlewood::Tessellon {

SpriteFramePulserView::SpriteFramePulserView(Fields fields)
    : _frameDisplay(fields.frameDisplay),
      _spriteFrames(std::move(fields.spriteFrames)),
      _framesPerPulse(fields.framesPerPulse) {
    if (_frameDisplay == nullptr || _spriteFrames.empty()) {
        throw Engine::SceneError("SpriteFramePulserView: the display or its images are missing");
    }
    for (const Engine::Image* image : _spriteFrames) {
        if (image == nullptr) {
            throw Engine::SceneError("SpriteFramePulserView: an image is missing");
        }
    }
}

void SpriteFramePulserView::Awake() {
    SetFrame(0);
}

void SpriteFramePulserView::SetFrame(int index) {
    _frameDisplay->SetImage(_spriteFrames.at(static_cast<size_t>(index)));
}

void SpriteFramePulserView::Pulse(float duration) {
    StopSequence(_running);
    const float step =
        _framesPerPulse > 0 ? duration / static_cast<float>(_framesPerPulse) : duration;
    _running = StartSequence(Advance(step));
}

Engine::Sequence SpriteFramePulserView::Advance(float stepSeconds) {
    const Engine::WaitForSeconds wait(stepSeconds);
    for (int i = 0; i < _framesPerPulse; ++i) {
        ++_currentFrameIndex;
        if (_currentFrameIndex >= static_cast<int>(_spriteFrames.size())) {
            _currentFrameIndex = 0;
        }
        SetFrame(_currentFrameIndex);
        co_await wait;
    }
}

}  // namespace Brindlewood::Tessellon

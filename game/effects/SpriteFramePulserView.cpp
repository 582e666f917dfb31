/*
 * Steps a sprite through a cycle of images in time with the pulses. Pulse splits its duration into
 * equal steps and starts the page counter, and Update advances that counter and shows the next
 * image. The image index is kept apart from the counter, so each pulse goes on from the image
 * where the last one stopped.
 */
#include "game/effects/SpriteFramePulserView.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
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
    // at() throws std::out_of_range for an index outside the list; a negative one turns into a
    // huge size_t and is caught too.
    _frameDisplay->SetImage(_spriteFrames.at(static_cast<size_t>(index)));
}

void SpriteFramePulserView::Pulse(float duration) {
    // A pulse of 0.5 s with 4 frames gives steps of 0.125 s. The check avoids a division by zero
    // when no frames are set.
    const float step =
        _framesPerPulse > 0 ? duration / static_cast<float>(_framesPerPulse) : duration;
    // The book counts the count's pages; each page shows the next image of the cycle. Stepped
    // in Update rather than by a sequence, so a pulse on every count costs no allocation.
    _pages.Start(0, _framesPerPulse, step, scene().services().time.frameCount());
    // The first image of a pulse appears at once, without waiting for a step to pass.
    if (_pages.playing()) {
        ShowNextImage();
    }
}

void SpriteFramePulserView::Update() {
    // playing() is asked after Step, so a step that ends the book shows no further image.
    if (_pages.Step(scene().services().time.deltaTime(), scene().services().time.frameCount()) &&
        _pages.playing()) {
        ShowNextImage();
    }
}

// Stops the pages but keeps the image index, so the next pulse carries on in the cycle.
void SpriteFramePulserView::OnDisable() {
    _pages.Stop();
}

// Advances before showing: with 3 images, starting from the 0 set in Awake, the order is 1, 2, 0.
void SpriteFramePulserView::ShowNextImage() {
    ++_currentFrameIndex;
    if (_currentFrameIndex >= static_cast<int>(_spriteFrames.size())) {
        _currentFrameIndex = 0;
    }
    SetFrame(_currentFrameIndex);
}

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/sequence/FlipBook.h"
#include "game/effects/PulserView.h"

namespace Brindlewood::Engine {
class Image;
class SpriteRenderer;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// A flip-book that moves on with the music: each count shows the next few images, spread evenly
// over the count, cycling through all of them.
class SpriteFramePulserView final : public PulserView {
public:
    // The designers' settings.
    struct Fields {
        Engine::SpriteRenderer* frameDisplay = nullptr;
        std::vector<const Engine::Image*> spriteFrames;
        int framesPerPulse = 0;
    };

    // Throws SceneError without a display or without images, or with a missing image.
    explicit SpriteFramePulserView(Fields fields);

    void Pulse(float duration) override;
    // Shows image `index`.
    void SetFrame(int index);

    int currentFrameIndex() const { return _currentFrameIndex; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void ShowNextImage();

    Engine::SpriteRenderer* _frameDisplay;
    std::vector<const Engine::Image*> _spriteFrames;
    int _framesPerPulse;
    int _currentFrameIndex = 0;
    Engine::FlipBook _pages;
};

}  // namespace Brindlewood::Tessellon

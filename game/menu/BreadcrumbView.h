#pragma once

#include "engine/scene/Behaviour.h"

namespace Brindlewood::Engine {
class Image;
class UIImage;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// One step of the prize progress row: an outline, or filled where the player stands.
class BreadcrumbView final : public Engine::Behaviour {
public:
    struct Fields {
        Engine::UIImage* image = nullptr;
        const Engine::Image* filledSprite = nullptr;
        const Engine::Image* outlineSprite = nullptr;
        float scaleAmount = 0.5f;
        float scaleDelay = 0.0f;
        float scaleDuration = 0.3f;
    };

    // Throws SceneError when the image is missing.
    explicit BreadcrumbView(Fields fields);

    void SetFilled(bool isFilled);
    // One swing of the scale out and back, after the delay.
    void PlayAnimation();

    bool isFilled() const { return _filled; }

private:
    Fields _fields;
    bool _filled = false;
};

}  // namespace Brindlewood::Tessellon

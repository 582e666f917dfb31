#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class UIImage;
}

namespace Brindlewood::Tessellon {

// The flash of a perfect tap: the image lights up in the tile's colour at `maxAlpha` and fades
// out over `fadeDuration` with the default ease. A new flash starts over from full. Stepped
// in the view's own per-frame step, so a tap allocates nothing.
class PerfectTapEffectView final : public Engine::Behaviour {
public:
    struct Fields {
        Engine::UIImage* image = nullptr;
        float maxAlpha = 1.0f;
        float fadeDuration = 0.0f;
    };

    // Throws SceneError without an image.
    explicit PerfectTapEffectView(Fields fields, Contexts& contexts);

    void Fire(Engine::Color color);
    bool isFading() const { return _fading; }

    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::UIImage* _image;
    float _maxAlpha;
    float _fadeDuration;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
    bool _fading = false;
    float _elapsed = 0.0f;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/shared/IPointsLabelView.h"

namespace Brindlewood::Engine {
class Label;
}

namespace Brindlewood::Tessellon {

// One floating text: fired at its resting place and scale, it drifts at `velocity` canvas
// pixels per second while it fades out over `fadeDuration`, then empties. Reused in place.
class PointsLabelView final : public Engine::Behaviour, public IPointsLabelView {
public:
    struct Fields {
        Engine::Label* text = nullptr;
        Engine::Vector3 velocity;
        float fadeDuration = 0.0f;
    };

    // Throws SceneError without a label.
    explicit PointsLabelView(Fields fields);

    void Fire(const std::string& text, Engine::Color color) override;
    bool IsFading() const { return _isFading; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Label* _text;
    Engine::Vector3 _velocity;
    float _fadeDuration;
    Engine::Vector2 _startPosition;
    Engine::Vector2 _startScale;
    bool _isFading = false;
    float _startFadeTime = 0.0f;
    Engine::Color _fadeColor;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "engine/scene/Behaviour.h"
#include "game/shared/IPulserView.h"

namespace Brindlewood::Engine {
class SpriteRenderer;
}

namespace Brindlewood::Tessellon {

// A glow that beats with the music: on every count the sprite's alpha jumps up and fades down
// over the count. Each end is lowered by the scatter at random, so a grid of glows flickers a
// little instead of moving in lockstep. Before the first count the glow is off.
class SpritePulserView final : public Engine::Behaviour, public IPulserView {
public:
    // The designers' settings.
    struct Fields {
        Engine::SpriteRenderer* sprite = nullptr;
        float maxAlpha = 0.0f;
        float minAlpha = 0.0f;
        float alphaScatter = 0.0f;
    };

    explicit SpritePulserView(Fields fields);

    void Pulse(float duration) override;

    float startAlpha() const { return _startAlpha; }
    float endAlpha() const { return _endAlpha; }

protected:
    void Update() override;

private:
    Engine::SpriteRenderer* _sprite;
    float _maxAlpha;
    float _minAlpha;
    float _alphaScatter;
    float _startTime = 0.0f;
    float _duration = 0.0f;
    float _startAlpha = 0.0f;
    float _endAlpha = 0.0f;
};

}  // namespace Brindlewood::Tessellon

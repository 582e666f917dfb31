/*
 * Drives a sprite's alpha every frame from a fade that Pulse sets up. Pulse only records the start
 * time, the duration and the two end alphas; Update reads them and applies the result to the
 * sprite.
 */
#include "game/effects/SpritePulserView.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"

namespace Brindlewood::Tessellon {

SpritePulserView::SpritePulserView(Fields fields)
    : _sprite(fields.sprite),
      _maxAlpha(fields.maxAlpha),
      _minAlpha(fields.minAlpha),
      _alphaScatter(fields.alphaScatter) {
    if (_sprite == nullptr) {
        throw Engine::SceneError("SpritePulserView: the sprite is missing");
    }
}

void SpritePulserView::Pulse(float duration) {
    Engine::Random& random = scene().services().random;
    _startTime = scene().services().time.time();
    _duration = duration;
    // Each end is either its own value or lowered by the scatter (a draw of -1 or 0).
    _startAlpha = _maxAlpha + _alphaScatter * static_cast<float>(random.Range(-1, 1));
    // A separate draw from the one above: with ends of 0.8 and 0.2 and a scatter of 0.1, a fade
    // can run from 0.7 to 0.2.
    _endAlpha = _minAlpha + _alphaScatter * static_cast<float>(random.Range(-1, 1));
}

void SpritePulserView::Update() {
    // Without a positive duration the end alpha holds, which is 0 before the first Pulse.
    float alpha = _endAlpha;
    if (_duration > 0.0f) {
        // Clamped, so the sprite rests at the end alpha when the next Pulse comes late.
        const float t = Engine::Clamp01((scene().services().time.time() - _startTime) / _duration);
        alpha = Engine::Lerp(_startAlpha, _endAlpha, t);
    }
    _sprite->SetAlpha(alpha);
}

}  // namespace Brindlewood::Tessellon

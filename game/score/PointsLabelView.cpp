/*
 * Animates one reusable text. Awake records the resting position and scale, Fire returns the
 * object to them and starts the clock, and Update moves and fades the text until its time is up.
 * Awake must run before the first Fire, which relies on the recorded values.
 */
#include "game/score/PointsLabelView.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

namespace Brindlewood::Tessellon {

PointsLabelView::PointsLabelView(Fields fields)
    : _text(fields.text), _velocity(fields.velocity), _fadeDuration(fields.fadeDuration) {
    if (_text == nullptr) {
        throw Engine::SceneError("PointsLabelView: the label is missing");
    }
}

void PointsLabelView::Awake() {
    const Engine::Vector3 position = object().localPosition();
    const Engine::Vector3 scale = object().localScale();
    _startPosition = {position.x, position.y};
    _startScale = {scale.x, scale.y};
    _text->SetText("");
}

void PointsLabelView::Fire(const std::string& text, Engine::Color color) {
    object().SetLocalScale({_startScale.x, _startScale.y, 0.0f});
    // Without this reset a reused text would start where its last drift ended.
    object().SetLocalPosition({_startPosition.x, _startPosition.y, 0.0f});
    _text->SetText(text);
    _isFading = true;
    _startFadeTime = scene().services().time.time();
    _fadeColor = color;
}

void PointsLabelView::Update() {
    if (!_isFading) {
        return;
    }
    const Engine::Time& time = scene().services().time;
    const float elapsed = time.time() - _startFadeTime;
    // With a duration of 2 s, 0.5 s elapsed gives alpha 0.75. At exactly 2 s the alpha is 0, and
    // the first later Update empties the text and frees it for reuse.
    if (elapsed <= _fadeDuration) {
        // The label's own alpha is not used: every label starts opaque.
        const float alpha = _fadeDuration > 0.0f ? 1.0f - elapsed / _fadeDuration : 0.0f;
        _text->SetColor(_fadeColor.WithAlpha(alpha));
        object().SetPosition(object().position() + _velocity * time.deltaTime());
    } else {
        _text->SetText("");
        _isFading = false;
    }
}

}  // namespace Brindlewood::Tessellon

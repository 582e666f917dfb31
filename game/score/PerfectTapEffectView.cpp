/*
 * Runs a flash as a small state machine: Fire lights the image and resets the clock, and Update
 * lowers the alpha until the fade ends. Awake publishes the view on a new entity, through which
 * other code can reach it.
 */
#include "game/score/PerfectTapEffectView.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/sequence/Ease.h"
#include "engine/ui/UIImage.h"

namespace Brindlewood::Tessellon {

PerfectTapEffectView::PerfectTapEffectView(Fields fields, Contexts& contexts)
    : _image(fields.image),
      _maxAlpha(fields.maxAlpha),
      _fadeDuration(fields.fadeDuration),
      _contexts(contexts) {
    if (_image == nullptr) {
        throw Engine::SceneError("PerfectTapEffectView: the image is missing");
    }
}

void PerfectTapEffectView::Awake() {
    _entity = _contexts.game.CreateEntity();
    _entity->AddPerfectTapEffectView(this);
}

void PerfectTapEffectView::Fire(Engine::Color color) {
    _image->SetColor(color.WithAlpha(_maxAlpha));
    // Counted from the next frame, as a fade started now would be.
    _fading = _fadeDuration > 0.0f;
    // At a step of 0.016 s this starts at -0.016, so an Update later in the same frame reaches 0
    // and still shows full alpha.
    _elapsed = -scene().services().time.deltaTime();
    // With no fade duration the image goes dark at once, and Update never divides by zero.
    if (!_fading) {
        _image->SetAlpha(0.0f);
    }
}

void PerfectTapEffectView::Update() {
    if (!_fading) {
        return;
    }
    _elapsed += scene().services().time.deltaTime();
    const float t = _elapsed <= 0.0f ? 0.0f : _elapsed / _fadeDuration;
    if (t >= 1.0f) {
        _image->SetAlpha(0.0f);
        _fading = false;
        return;
    }
    _image->SetAlpha(_maxAlpha * (1.0f - Engine::Evaluate(Engine::kDefaultEase, t)));
}

}  // namespace Brindlewood::Tessellon

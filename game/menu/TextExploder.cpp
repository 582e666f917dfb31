/*
 * Animates one label with a per-frame coroutine that fades it and scales its object together.
 * Explode and Reset both stop a running burst first, so two never write alpha and scale at once;
 * without a label both do nothing.
 */
#include "game/menu/TextExploder.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

namespace Brindlewood::Tessellon {

void TextExploder::Awake() {
    _text = object().GetBehaviour<Engine::Label>();
}

void TextExploder::Reset() {
    if (_text == nullptr) {
        return;
    }
    StopSequence(_burst);
    _text->SetOutline(true);
    SetScale(1.0f);
    _text->SetAlpha(1.0f);
}

void TextExploder::Explode() {
    if (_text == nullptr) {
        return;
    }
    _text->SetOutline(false);
    StopSequence(_burst);
    _burst = StartSequence(Burst());
}

Engine::Sequence TextExploder::Burst() {
    const float t0 = scene().services().time.time();
    const float end = t0 + _duration;
    while (true) {
        const float t = scene().services().time.time();
        // The share of the duration gone by: with maxScale 3, a share of 0.5 gives alpha 0.5 and
        // scale 2. A zero duration jumps to the end state.
        const float f = _duration > 0.0f ? (t - t0) / _duration : 1.0f;
        _text->SetAlpha(1.0f - f);
        SetScale(1.0f + (_maxScale - 1.0f) * f);
        if (t >= end) {
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

void TextExploder::SetScale(float scale) {
    object().SetLocalScale({scale, scale, scale});
}

}  // namespace Brindlewood::Tessellon

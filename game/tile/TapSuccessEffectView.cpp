#include "game/tile/TapSuccessEffectView.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "game/tile/SpriteFrames.h"

namespace Brindlewood::Tessellon {

TapSuccessEffectView::TapSuccessEffectView(Fields fields)
    : _sprites(std::move(fields.sprites)), _frameDuration(fields.frameDuration) {
    if (!SpriteFrames::AllSet(_sprites)) {
        throw Engine::SceneError("TapSuccessEffectView: a frame sprite is missing");
    }
}

void TapSuccessEffectView::Awake() {
    _waitForFrame = Engine::WaitForSeconds(_frameDuration);
    SetFrame(0);
}

void TapSuccessEffectView::SetFrame(int index) {
    SpriteFrames::ShowOnly(_sprites, index);
}

void TapSuccessEffectView::Fire(Engine::Color color, std::function<void()> onFinish) {
    StopSequence(_sequence);
    SpriteFrames::Tint(_sprites, color);
    if (!object().activeInHierarchy()) {
        // Nothing to play on a hidden cell; the caller still hears that it is over.
        SetFrame(0);
        if (onFinish) {
            onFinish();
        }
        return;
    }
    _sequence = StartSequence(Play(std::move(onFinish)));
}

Engine::Sequence TapSuccessEffectView::Play(std::function<void()> onFinish) {
    for (int k = 1; k < static_cast<int>(_sprites.size()); ++k) {
        SetFrame(k);
        co_await _waitForFrame;
    }
    SetFrame(0);
    if (onFinish) {
        onFinish();
    }
}

}  // namespace Brindlewood::Tessellon

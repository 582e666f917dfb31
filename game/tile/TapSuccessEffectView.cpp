/*
 * Plays a row of sprites as a flip-book and reports its end. Fire tints the frames and starts the
 * book, and Update steps it. Completed runs and runs that cannot play both go through Finish,
 * which restores frame 0 before the callback runs.
 */
#include "game/tile/TapSuccessEffectView.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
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
    SetFrame(0);
}

void TapSuccessEffectView::SetFrame(int index) {
    SpriteFrames::ShowOnly(_sprites, index);
}

void TapSuccessEffectView::Fire(Engine::Color color, std::function<void()> onFinish) {
    _book.Stop();
    SpriteFrames::Tint(_sprites, color);
    // Replaces the callback of a run that was cut short, which is then never called.
    _onFinish = std::move(onFinish);
    if (!object().activeInHierarchy()) {
        // Nothing to play on a hidden cell; the caller still hears that it is over.
        Finish();
        return;
    }
    // Starts at 1 because frame 0 is the resting one; with four sprites the bounds are 1 and 4.
    _book.Start(1, static_cast<int>(_sprites.size()), _frameDuration,
                scene().services().time.frameCount());
    // A book that did not start ends here, so the callback still runs.
    if (!_book.playing()) {
        Finish();
        return;
    }
    SetFrame(1);
}

void TapSuccessEffectView::Update() {
    if (!_book.Step(scene().services().time.deltaTime(), scene().services().time.frameCount())) {
        return;
    }
    if (_book.playing()) {
        SetFrame(_book.index());
    } else {
        Finish();
    }
}

void TapSuccessEffectView::OnDisable() {
    _book.Stop();
    // Dropped without being called, unlike in Finish.
    _onFinish = nullptr;
}

void TapSuccessEffectView::Finish() {
    SetFrame(0);
    if (_onFinish) {
        // Taken out first: the action may fire the effect again.
        std::function<void()> onFinish = std::move(_onFinish);
        _onFinish = nullptr;
        onFinish();
    }
}

}  // namespace Brindlewood::Tessellon

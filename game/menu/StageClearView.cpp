/*
 * Runs the stage-clear banner in two stages: a coroutine waits, then scales the object up frame by
 * frame, and at its end starts a repeating call that sets off one exploder per tick. Show restarts
 * the whole run, so it puts digits, scale, burst count and exploders back and cancels what is
 * still pending. The burst count picks the next exploder and also ends the ticks.
 */
#include "game/menu/StageClearView.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/menu/TextExploder.h"

namespace Brindlewood::Tessellon {

StageClearView::StageClearView(Fields fields, Contexts& contexts)
    : _startDelay(fields.startDelay),
      _zoomDuration(fields.zoomDuration),
      _explodeStartDelay(fields.explodeStartDelay),
      _explodeDelay(fields.explodeDelay),
      _exploders(std::move(fields.exploders)),
      _tensText(fields.tensText),
      _unitsText(fields.unitsText),
      _contexts(contexts) {
    if (_tensText == nullptr || _unitsText == nullptr ||
        std::find(_exploders.begin(), _exploders.end(), nullptr) != _exploders.end()) {
        throw Engine::SceneError("StageClearView: a text or an exploder is missing");
    }
}

void StageClearView::Awake() {
    SetScale(0.0f);
    _entity = _contexts.game.CreateEntity();
    _entity->AddStageClearView(this);
}

void StageClearView::Show(int nStagesCleared) {
    // Integer division and remainder split the number: 7 gives "0" and "7", 23 gives "2" and "3".
    _tensText->SetText(std::to_string(nStagesCleared / 10));
    _unitsText->SetText(std::to_string(nStagesCleared % 10));
    SetScale(0.0f);
    _explodeCount = 0;
    for (TextExploder* exploder : _exploders) {
        exploder->Reset();
    }
    // A show still under way gives way to the new one.
    StopSequence(_zoom);
    CancelInvoke(_bursts);
    _zoom = StartSequence(Zoom());
}

Engine::Sequence StageClearView::Zoom() {
    co_await Engine::WaitForSeconds(_startDelay);
    const float t0 = scene().services().time.time();
    const float end = t0 + _zoomDuration;
    while (true) {
        const float t = scene().services().time.time();
        // A zero duration cannot be divided by, so the scale goes straight to 1 and, as end equals
        // t0, the bursts are scheduled in the same pass.
        SetScale(_zoomDuration > 0.0f ? (t - t0) / _zoomDuration : 1.0f);
        if (t >= end) {
            _bursts = InvokeRepeating([this] { ExplodeText(); }, _explodeStartDelay, _explodeDelay);
            co_return;
        }
        co_await Engine::NextFrame();
    }
}

void StageClearView::ExplodeText() {
    // The tick after the last exploder cancels the repetition: with 3 exploders, the fourth call
    // only stops it.
    if (_explodeCount >= static_cast<int>(_exploders.size())) {
        CancelInvoke(_bursts);
        return;
    }
    _exploders[static_cast<size_t>(_explodeCount)]->Explode();
    ++_explodeCount;
}

void StageClearView::SetScale(float scale) {
    object().SetLocalScale({scale, scale, scale});
}

}  // namespace Brindlewood::Tessellon

#include "game/tile/TileView.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "game/tile/SpriteFrames.h"

namespace Brindlewood::Tessellon {

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        throw Engine::SceneError(std::string("TileView: ") + what);
    }
}

}  // namespace

TileView::TileView(Fields fields)
    : _outlineSprite(fields.outlineSprite),
      _fillSprites(std::move(fields.fillSprites)),
      _successSprite(fields.successSprite),
      _failSprites(std::move(fields.failSprites)),
      _successDuration(fields.successDuration),
      _failDuration(fields.failDuration),
      _failColor(fields.failColor) {
    Check(_outlineSprite != nullptr, "the outline sprite is missing");
    Check(_successSprite != nullptr, "the success sprite is missing");
    // The failure frames are timed by the number of fill steps.
    Check(_fillSprites.size() >= 2,
          ("needs at least two fill sprites, has " + std::to_string(_fillSprites.size())).c_str());
    Check(SpriteFrames::AllSet(_fillSprites) && SpriteFrames::AllSet(_failSprites),
          "a fill or failure sprite is missing");
}

void TileView::Awake() {
    SetFill(0);
    SetFail(0);
    _successSprite->SetEnabled(false);
    _outlineColor = _outlineSprite->color();
    for (Engine::SpriteRenderer* frame : _failSprites) {
        frame->SetColor(_failColor);
    }
}

void TileView::OnDisable() {
    // Hiding stops the running flashes and failures; start the next showing from rest.
    if (object().isDestroyed()) {
        return;
    }
    _successSprite->SetEnabled(false);
    SetFail(0);
    SetOutlineTint(_outlineColor);
}

void TileView::SetFill(int index) {
    SpriteFrames::ShowOnly(_fillSprites, index);
}

void TileView::SetFail(int index) {
    SpriteFrames::ShowOnly(_failSprites, index);
}

void TileView::SetFillColor(Engine::Color color) {
    SpriteFrames::Tint(_fillSprites, color);
}

void TileView::ShowSuccess(Engine::Color color) {
    _successSprite->SetColor(color);
    if (object().activeInHierarchy()) {
        StartSequence(SuccessSequence());
    }
}

void TileView::ShowFail() {
    if (object().activeInHierarchy()) {
        StartSequence(FailSequence());
    }
}

void TileView::OnTileFill(GameEntity*, int32_t index) {
    SetFill(index);
}

void TileView::OnTileFillRemoved(GameEntity*) {
    SetFill(0);
}

void TileView::OnTileFillColor(GameEntity*, Engine::Color color) {
    SetFillColor(color);
}

void TileView::OnViewEnabled(GameEntity*, bool isEnabled) {
    object().SetActive(isEnabled);
}

void TileView::SetOutlineTint(Engine::Color color) {
    _outlineSprite->SetColor(color.WithAlpha(_outlineSprite->alpha()));
}

Engine::Sequence TileView::SuccessSequence() {
    _successSprite->SetEnabled(true);
    float elapsed = 0.0f;
    while (elapsed <= _successDuration) {
        _successSprite->SetAlpha(_successDuration > 0.0f ? 1.0f - elapsed / _successDuration
                                                         : 0.0f);
        co_await Engine::NextFrame();
        elapsed += Engine::Time::Shared().deltaTime();
    }
    _successSprite->SetEnabled(false);
}

Engine::Sequence TileView::FailSequence() {
    SetOutlineTint(_failColor);
    const Engine::WaitForSeconds frame(_failDuration / static_cast<float>(_fillSprites.size() - 1));
    for (int i = 0; i < static_cast<int>(_failSprites.size()); ++i) {
        SetFail(i);
        co_await frame;
    }
    SetFail(0);
    SetOutlineTint(_outlineColor);
}

}  // namespace Brindlewood::Tessellon

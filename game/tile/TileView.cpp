/*
 * Draws one tile from entity events and direct calls. The listener methods set fill step, colour
 * and visibility, while ShowSuccess and ShowFail claim a slot for a timed effect that Update then
 * steps. All flashes share one success sprite, and all failures share one row of frames and the
 * outline.
 */
#include "game/tile/TileView.h"

#include <string>

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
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
    // An empty failure row passes, since AllSet holds for an empty list; ShowFail handles that
    // case.
    Check(SpriteFrames::AllSet(_fillSprites) && SpriteFrames::AllSet(_failSprites),
          "a fill or failure sprite is missing");
}

void TileView::Awake() {
    SetFill(0);
    SetFail(0);
    _successSprite->SetEnabled(false);
    // Read before this view tints the outline: it is the colour that failures and hiding return
    // to.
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
    // StepFlash skips inactive slots, so no old flash goes on when the tile is shown again.
    for (Flash& flash : _flashes) {
        flash.active = false;
    }
    for (Engine::FlipBook& failure : _failures) {
        failure.Stop();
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
    // The sprite is shared, so flashes still fading take the new colour too. A hidden tile is
    // tinted but starts no flash.
    _successSprite->SetColor(color);
    if (!object().activeInHierarchy()) {
        return;
    }
    Flash& flash = _flashes[_nextFlash];
    // Slots are taken in turn, 0, 1, 2, 3 and then 0 again, which by then holds the oldest flash.
    _nextFlash = (_nextFlash + 1) % kOverlap;
    flash = {.active = true, .elapsed = 0.0f, .startFrame = scene().services().time.frameCount()};
    _successSprite->SetEnabled(true);
    // With no duration the flash starts invisible instead of standing at full strength for a
    // frame.
    _successSprite->SetAlpha(_successDuration > 0.0f ? 1.0f : 0.0f);
}

void TileView::ShowFail() {
    if (!object().activeInHierarchy()) {
        return;
    }
    if (_failSprites.empty()) {
        // No frames to show: the failure is over as soon as it starts, outline back at rest.
        SetOutlineTint(_outlineColor);
        return;
    }
    // The frame time below divides by at least 1, as the constructor demands two fill sprites.
    // Five fill sprites and a fail duration of 0.4 give 0.1 a frame.
    Engine::FlipBook& failure = _failures[_nextFailure];
    _nextFailure = (_nextFailure + 1) % kOverlap;
    SetOutlineTint(_failColor);
    // Timed by the fill steps: the whole animation takes the fail duration with a fill's frames.
    failure.Start(0, static_cast<int>(_failSprites.size()),
                  _failDuration / static_cast<float>(_fillSprites.size() - 1),
                  scene().services().time.frameCount());
    SetFail(0);
}

void TileView::Update() {
    const float delta = scene().services().time.deltaTime();
    const int64_t frame = scene().services().time.frameCount();
    for (Flash& flash : _flashes) {
        StepFlash(flash, delta, frame);
    }
    for (Engine::FlipBook& failure : _failures) {
        StepFailure(failure, delta, frame);
    }
}

void TileView::StepFlash(Flash& flash, float deltaTime, int64_t frame) {
    // Skipping the starting frame keeps it at full alpha and leaves its time out of the fade.
    if (!flash.active || frame == flash.startFrame) {
        return;
    }
    flash.elapsed += deltaTime;
    // With a duration of 0.2, an elapsed 0.05 gives alpha 0.75; past 0.2 the slot is closed.
    if (flash.elapsed <= _successDuration) {
        _successSprite->SetAlpha(1.0f - flash.elapsed / _successDuration);
        return;
    }
    flash.active = false;
    _successSprite->SetEnabled(false);
}

void TileView::StepFailure(Engine::FlipBook& failure, float deltaTime, int64_t frame) {
    // False leaves the picture as it is. True with the book stopped marks the end, which brings
    // back frame 0 and the outline's own colour.
    if (!failure.Step(deltaTime, frame)) {
        return;
    }
    if (failure.playing()) {
        SetFail(failure.index());
        return;
    }
    SetFail(0);
    SetOutlineTint(_outlineColor);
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
    // Keeps the sprite's current alpha, so the alpha of the colour passed in has no effect.
    _outlineSprite->SetColor(color.WithAlpha(_outlineSprite->alpha()));
}

}  // namespace Brindlewood::Tessellon

/*
 * Plays the tapping hint by enabling one sprite at a time from a timed sequence. Awake publishes
 * the view as an entity, through which the tutorial systems find it, ask for its lead and fire it.
 */
#include "game/tutorial/TapTutorialView.h"

#include <utility>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Tessellon {

TapTutorialView::TapTutorialView(Fields fields, Contexts& contexts)
    : _sprites(std::move(fields.sprites)),
      _frameWait(fields.frameDuration),
      _frameDuration(fields.frameDuration),
      _tapFrame(fields.tapFrame),
      _instruction(fields.instruction),
      _contexts(contexts) {
    if (_sprites.empty()) {
        throw Engine::SceneError("TapTutorialView: the hint has no frames");
    }
    // With 4 sprites the touch may be frame 1, 2 or 3, since 0 is the resting pose. A single
    // sprite is a still picture, so its touch frame is not checked.
    if (_sprites.size() > 1 && (_tapFrame < 1 || _tapFrame >= static_cast<int>(_sprites.size()))) {
        throw Engine::SceneError("TapTutorialView: the touch frame is not one of the hint's frames");
    }
    for (Engine::SpriteRenderer* sprite : _sprites) {
        if (sprite == nullptr) {
            throw Engine::SceneError("TapTutorialView: a frame of the hint is missing");
        }
    }
}

void TapTutorialView::Awake() {
    SetFrame(0);
    if (_instruction != nullptr) {
        _instruction->SetActive(false);
    }
    _entity = _contexts.game.CreateEntity();
    object().Link(_entity);
    _entity->AddTapTutorialView(this);
}

void TapTutorialView::Update() {
    if (_instruction != nullptr) {
        const GameContext& game = _contexts.game;
        _instruction->SetActive(game.isTutorial() && !game.isLevelFinished());
    }
}

float TapTutorialView::hintLead() const {
    // Frame 1 shows at once, so only the frames before the touch cost time: touch frame 3 at 0.1 s
    // gives 0.2 s.
    return _sprites.size() > 1 ? static_cast<float>(_tapFrame - 1) * _frameDuration : 0.0f;
}

void TapTutorialView::Fire() {
    StartSequence(Animate());
}

void TapTutorialView::SetFrame(int index) {
    _currentFrame = index;
    for (size_t i = 0; i < _sprites.size(); ++i) {
        // An index outside the list hides every sprite.
        _sprites[i]->SetEnabled(static_cast<int>(i) == index);
    }
}

Engine::Sequence TapTutorialView::Animate() {
    for (int i = 1; i < static_cast<int>(_sprites.size()); ++i) {
        SetFrame(i);
        co_await _frameWait;
    }
    SetFrame(0);
}

}  // namespace Brindlewood::Tessellon

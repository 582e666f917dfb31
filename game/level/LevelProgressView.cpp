/*
 * Draws level progress from a number and a fraction pushed in by callers, and mirrors the entity's
 * ViewEnabled onto the scene object. Awake creates and links that entity, registers the view as
 * its listener and empties the fill; until then entity() is null.
 */
#include "game/level/LevelProgressView.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/level/LevelNumbers.h"

namespace Brindlewood::Tessellon {

LevelProgressView::LevelProgressView(Fields fields, Contexts& contexts)
    : _currentLevelLabel(fields.currentLevelLabel),
      _nextLevelLabel(fields.nextLevelLabel),
      _progressBarContainer(fields.progressBarContainer),
      _progressBarFill(fields.progressBarFill),
      _contexts(contexts) {
    if (_currentLevelLabel == nullptr || _nextLevelLabel == nullptr ||
        _progressBarContainer == nullptr || _progressBarFill == nullptr) {
        throw Engine::SceneError("LevelProgressView: a label or a bar part is missing");
    }
}

void LevelProgressView::Awake() {
    _entity = _contexts.game.CreateEntity();
    object().Link(_entity);
    _entity->AddLevelProgressView(this);
    _entity->AddViewEnabled(false);
    _entity->AddViewEnabledListener(this);
    SetProgress(0.0f);
}

void LevelProgressView::SetCurrentLevel(int levelNumber) {
    // UpdateLevelProgressSystem passes the number on each grid step, so the label texts are
    // rebuilt only on a change.
    if (levelNumber == _currentLevel) {
        return;
    }
    _currentLevel = levelNumber;
    _currentLevelLabel->SetText(std::to_string(levelNumber));
    _nextLevelLabel->SetText(std::to_string(LevelNumbers::Next(levelNumber)));
}

void LevelProgressView::SetProgress(float progress) {
    // The fill is centred on its object: keep its left edge on the container's left edge.
    const Engine::Rect container = _progressBarContainer->canvasRect();
    // For a container at x 100 that is 200 wide, progress 0.25 gives a width of 50 and a centre at
    // 125.
    const float width = container.width * Engine::Clamp01(progress);
    Engine::SceneObject& fill = _progressBarFill->object();
    const Engine::Vector3 scale = fill.lossyScale();
    // The object's scale multiplies this size, so it is divided out first: 50 at scale 2 becomes
    // 25. A zero scale yields width 0 instead of a division by zero.
    _progressBarFill->SetSize(
        {scale.x != 0.0f ? width / scale.x : 0.0f, _progressBarFill->size().y});
    const Engine::Vector3 at = fill.position();
    fill.SetPosition({container.x + width * 0.5f, at.y, at.z});
}

void LevelProgressView::OnViewEnabled(GameEntity*, bool isEnabled) {
    object().SetActive(isEnabled);
}

}  // namespace Brindlewood::Tessellon

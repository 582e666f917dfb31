/*
 * Writes score events into three labels, listening through an entity of its own. Awake creates
 * that entity and registers the view for four events; the arrival and the removal of the
 * new-high-score mark both end in SetNewHighScoreEnabled, which leaves one of the two high-score
 * labels active.
 */
#include "game/score/ScoresView.h"

#include <string>

#include <fmt/format.h>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

namespace Brindlewood::Tessellon {

ScoresView::ScoresView(Fields fields, Contexts& contexts)
    : _scoreLabel(fields.scoreLabel),
      _highScoreLabel(fields.highScoreLabel),
      _newHighScoreLabel(fields.newHighScoreLabel),
      _contexts(contexts) {
    // The event handlers use the labels without checking them, so a missing one has to stop
    // construction.
    if (_scoreLabel == nullptr || _highScoreLabel == nullptr || _newHighScoreLabel == nullptr) {
        throw Engine::SceneError("ScoresView: a label is missing");
    }
}

void ScoresView::Awake() {
    _entity = _contexts.game.CreateEntity();
    object().Link(_entity);
    _entity->AddAnyScoreListener(this);
    _entity->AddAnyHighScoreListener(this);
    _entity->AddAnyNewHighScoreListener(this);
    _entity->AddAnyNewHighScoreRemovedListener(this);
}

void ScoresView::OnAnyScore(GameEntity*, int32_t value) {
    _scoreLabel->SetText(std::to_string(value));
}

void ScoresView::OnAnyHighScore(GameEntity*, int32_t value) {
    // Written even while the marker hides this label, so the figure is current when it returns.
    _highScoreLabel->SetText(fmt::format("HI_SCORE: {0}", value));
}

void ScoresView::OnAnyNewHighScore(GameEntity*) {
    SetNewHighScoreEnabled(true);
}

void ScoresView::OnAnyNewHighScoreRemoved(GameEntity*) {
    SetNewHighScoreEnabled(false);
}

void ScoresView::SetNewHighScoreEnabled(bool isEnabled) {
    _highScoreLabel->object().SetActive(!isEnabled);
    _newHighScoreLabel->object().SetActive(isEnabled);
}

}  // namespace Brindlewood::Tessellon

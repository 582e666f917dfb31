/*
 * Drives the game-over panel. Awake records the built layout and registers an entity, Init fills
 * in the result of one game over, and a later ViewEnabled change shows the panel and starts the
 * countdown. Init must run before the panel is enabled, because Continue's active state decides
 * whether a countdown starts. Taps leave as action entities; the view itself neither restarts nor
 * resumes the level.
 */
#include "game/menu/GameOverMenuView.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

namespace Brindlewood::Tessellon {

GameOverMenuView::GameOverMenuView(Fields fields, Contexts& contexts)
    : _group(fields.group),
      _percentLabel(fields.percentLabel),
      _continueButton(fields.continueButton),
      _restartButton(fields.restartButton),
      _continueTimerLabel(fields.continueTimerLabel),
      _continueTimerDuration(fields.continueTimerDuration),
      _panel(fields.panel),
      _contexts(contexts) {
    // The panel is left out of the check because it is optional; Awake and LayOut test it before
    // use.
    if (_group == nullptr || _percentLabel == nullptr || _continueButton == nullptr ||
        _restartButton == nullptr || _continueTimerLabel == nullptr) {
        throw Engine::SceneError("GameOverMenuView: the group, a label or a button is missing");
    }
}

void GameOverMenuView::Awake() {
    // Taken before any LayOut call, which moves these parts. Later layouts start from these
    // values, so repeated switching adds up no drift.
    _restartPlace = _restartButton->object().localPosition();
    if (_panel != nullptr) {
        _panelPlace = _panel->object().localPosition();
        _panelSize = _panel->size();
    }
    SetEnabled(false);
    _entity = _contexts.game.CreateEntity();
    _entity->AddGameOverMenu(this);
    _entity->AddViewEnabled(false);
    _entity->AddAllowContinue(true);
    _entity->AddViewEnabledListener(this);
    ActionContext& action = _contexts.action;
    // The listeners refer to the action context, not to this view, so the context has to outlive
    // the buttons.
    _restartButton->AddListener([&action] { action.CreateEntity()->isClickRestartButton(true); });
    _continueButton->AddListener([&action] { action.CreateEntity()->isClickContinueButton(true); });
}

void GameOverMenuView::Init(float progress, bool enableContinue) {
    // Rounded down, so 0.999 shows 99%, not 100%.
    const int percent = static_cast<int>(std::floor(progress * 100.0f));
    _percentLabel->SetText(fmt::format("{0}% Complete", percent));
    // A countdown left from an earlier showing must not take this Continue away.
    StopSequence(_timer);
    _continueButton->object().SetActive(enableContinue);
    if (enableContinue) {
        // A countdown that ran out earlier left the button untappable, and activating its object
        // does not undo that.
        _continueButton->SetInteractable(true);
    }
    LayOut(enableContinue);
}

void GameOverMenuView::LayOut(bool withContinue) {
    const Engine::Vector3 continuePlace = _continueButton->object().localPosition();
    _restartButton->object().SetLocalPosition(withContinue ? _restartPlace : continuePlace);
    if (_panel == nullptr) {
        return;
    }
    // The height shrinks by the distance between the buttons and the position moves by half of it,
    // which keeps one edge in place if the position is the panel's centre. With Restart at y 300
    // and Continue at 200, freed is 100: a height of 500 becomes 400 and y drops by 50, so the
    // edge at y - 250 stays put.
    const float freed = withContinue ? 0.0f : _restartPlace.y - continuePlace.y;
    _panel->SetSize({_panelSize.x, _panelSize.y - freed});
    _panel->object().SetLocalPosition(
        {_panelPlace.x, _panelPlace.y - freed * 0.5f, _panelPlace.z});
}

void GameOverMenuView::OnViewEnabled(GameEntity*, bool isEnabled) {
    SetEnabled(isEnabled);
}

void GameOverMenuView::SetEnabled(bool isEnabled) {
    _enabled = isEnabled;
    _group->SetAlpha(isEnabled ? 1.0f : 0.0f);
    _group->SetInteractable(isEnabled);
    _group->SetBlocksRaycasts(isEnabled);
    if (isEnabled && ContinueShown()) {
        StartContinueTimer();
    }
}

bool GameOverMenuView::ContinueShown() const {
    return _continueButton->object().activeSelf();
}

void GameOverMenuView::StartContinueTimer() {
    // Two countdowns at once would both write the label, and the older one would disable Continue
    // early.
    StopSequence(_timer);
    _timer = StartSequence(ContinueTimer());
}

Engine::Sequence GameOverMenuView::ContinueTimer() {
    // A duration of 3 shows 3, 2 and 1 for a second each, then clears the label and disables
    // Continue. A duration of 0 skips the loop and disables it at once.
    for (int i = _continueTimerDuration; i > 0; --i) {
        _continueTimerLabel->SetText(std::to_string(i));
        co_await Engine::WaitForSeconds(1.0f);
    }
    _continueTimerLabel->SetText("");
    _continueButton->SetInteractable(false);
}

}  // namespace Brindlewood::Tessellon

/*
 * Presents calibration without measuring it: button presses become action entities that
 * CalibrationSystem reads, and that system calls ShowProgress or ShowResult to switch between the
 * two states of the screen. Awake creates the entity carrying the view and wires the buttons.
 */
#include "game/menu/CalibrationMenuView.h"

#include <string>

#include <fmt/format.h>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Brindlewood::Tessellon {

CalibrationMenuView::CalibrationMenuView(Fields fields, Contexts& contexts)
    : _fields(fields), _contexts(contexts) {
    if (_fields.tapArea == nullptr || _fields.retryButton == nullptr ||
        _fields.saveButton == nullptr || _fields.closeButton == nullptr ||
        _fields.promptLabel == nullptr || _fields.resultLabel == nullptr) {
        throw Engine::SceneError("CalibrationMenuView: a button or a label is missing");
    }
}

void CalibrationMenuView::Awake() {
    _entity = _contexts.game.CreateEntity();
    _entity->AddCalibrationMenuView(this);
    _entity->AddViewEnabled(false);
    _entity->AddViewEnabledListener(this);
    // The listeners hold a reference to the action context and not to this view, so the context
    // must outlive them.
    ActionContext& action = _contexts.action;
    _fields.tapArea->AddListener([&action] { action.CreateEntity()->isClickCalibrationTap(true); });
    _fields.retryButton->AddListener(
        [&action] { action.CreateEntity()->isClickRetryCalibrationButton(true); });
    _fields.saveButton->AddListener(
        [&action] { action.CreateEntity()->isClickSaveCalibrationButton(true); });
    _fields.closeButton->AddListener(
        [&action] { action.CreateEntity()->isClickCloseCalibrationButton(true); });
    object().SetActive(false);
}

void CalibrationMenuView::OnViewEnabled(GameEntity*, bool isEnabled) {
    object().SetActive(isEnabled);
}

// Also resets the screen after Retry, since it clears the old result and hides both buttons.
void CalibrationMenuView::ShowProgress(int taps, int needed) {
    _fields.promptLabel->SetText("Tap anywhere with the click  " + std::to_string(taps) + " / " +
                                 std::to_string(needed));
    _fields.resultLabel->SetText("");
    _fields.retryButton->object().SetActive(false);
    _fields.saveButton->object().SetActive(false);
}

void CalibrationMenuView::ShowResult(int32_t offsetMs) {
    _fields.promptLabel->SetText("Your taps land this late:");
    // The sign is printed for zero and above too: 23 gives "+23 ms", 0 gives "+0 ms" and -5 gives
    // "-5 ms".
    _fields.resultLabel->SetText(fmt::format("{:+d} ms", offsetMs));
    _fields.retryButton->object().SetActive(true);
    _fields.saveButton->object().SetActive(true);
}

}  // namespace Brindlewood::Tessellon

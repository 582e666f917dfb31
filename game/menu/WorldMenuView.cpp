/*
 * Shows the worlds page by page. Two listeners feed it, one with the current world's name and one
 * with the button data; each stores its part and redraws from both, so they may arrive in either
 * order. UpdateButtons rebuilds the visible page from the template, and page changes go through it
 * too. Tapping a world only creates a SelectWorld command; the highlight moves when the current
 * world is reported back.
 */
#include "game/menu/WorldMenuView.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/menu/WorldButtonView.h"

namespace Brindlewood::Tessellon {

WorldMenuView::WorldMenuView(Fields fields, Contexts& contexts)
    : _fields(fields), _contexts(contexts) {
    if (_fields.worldButtonContainer == nullptr || _fields.currentWorldLabel == nullptr ||
        _fields.leftButton == nullptr || _fields.rightButton == nullptr ||
        _fields.closeButton == nullptr || _fields.buttonPrefab == nullptr) {
        throw Engine::SceneError(
            "WorldMenuView: the container, label, a button or the button "
            "template is missing");
    }
    // UpdateButtons multiplies the page index by this; with 0, each page would start and end at 0
    // and stay empty.
    if (_fields.buttonsPerPage < 1) {
        throw Engine::SceneError("WorldMenuView: buttonsPerPage must be at least 1");
    }
}

void WorldMenuView::Awake() {
    object().SetActive(false);
    _entity = _contexts.game.CreateEntity();
    _entity->AddWorldMenuView(this);
    _entity->AddViewEnabled(false);
    _entity->AddViewEnabledListener(this);
    _entity->AddAnyCurrentWorldListener(this);
    _entity->AddWorldMenuDataListener(this);
    ActionContext& action = _contexts.action;
    _fields.closeButton->AddListener(
        [&action] { action.CreateEntity()->isClickCloseWorldMenuButton(true); });
    _fields.leftButton->AddListener([this] { ShowPreviousPage(); });
    _fields.rightButton->AddListener([this] { ShowNextPage(); });
}

void WorldMenuView::OnViewEnabled(GameEntity*, bool isEnabled) {
    object().SetActive(isEnabled);
}

void WorldMenuView::OnAnyCurrentWorld(GameEntity*, const std::string& name) {
    _currentWorldName = name;
    UpdateButtons();
    UpdateCurrentWorldLabel();
}

void WorldMenuView::OnWorldMenuData(GameEntity*, const std::vector<WorldButtonData>& buttons) {
    _buttonData = buttons;
    UpdateButtons();
    UpdateCurrentWorldLabel();
}

void WorldMenuView::ShowPreviousPage() {
    if (_selectedPageIndex == 0) {
        return;
    }
    --_selectedPageIndex;
    UpdateButtons();
}

void WorldMenuView::ShowNextPage() {
    ++_selectedPageIndex;
    UpdateButtons();
}

void WorldMenuView::UpdateButtons() {
    const int n = static_cast<int>(_buttonData.size());
    const int p = _fields.buttonsPerPage;
    const int k = _selectedPageIndex;
    // Without data, or for a page that starts past the last world, the container is left as it is:
    // with 6 worlds and 3 a page, page index 2 would start at 6.
    if (n == 0 || k < 0 || k * p >= n) {
        return;
    }
    Engine::SceneObject& container = *_fields.worldButtonContainer;
    const std::vector<Engine::SceneObject*> old = container.children();
    for (Engine::SceneObject* child : old) {
        child->Destroy();
    }
    const int end = std::min((k + 1) * p, n);
    // Centres the row on x = 0. With 7 worlds and 3 a page, page index 1 holds indices 3 to 5 and
    // left is minus one spacing, so the buttons sit at -1, 0 and +1 spacings; page index 2 holds
    // only index 6, at 0.
    const float left = -0.5f * static_cast<float>(end - k * p - 1) * _fields.buttonSpacing;
    CommandContext& command = _contexts.command;
    int nextPrize = -1;
    // Finds the first locked world in the whole list, not just on this page, so at most one locked
    // world shows its name. The result stays -1 when all are unlocked, which matches no index.
    for (int i = 0; i < n && nextPrize < 0; ++i) {
        nextPrize = _buttonData[static_cast<size_t>(i)].IsUnlocked() ? -1 : i;
    }
    for (int i = k * p; i < end; ++i) {
        const WorldButtonData& data = _buttonData[static_cast<size_t>(i)];
        Engine::SceneObject& button = scene().Instantiate(*_fields.buttonPrefab, &container);
        button.SetActive(true);
        button.SetLocalPosition(
            {left + static_cast<float>(i - k * p) * _fields.buttonSpacing, 0.0f, 0.0f});
        auto* view = button.GetBehaviour<WorldButtonView>();
        if (view == nullptr) {
            throw Engine::SceneError("WorldMenuView: the button template has no WorldButtonView");
        }
        const std::string name = data.Name();
        view->Init(data.Icon(), data.IsUnlocked(), data.Name() == _currentWorldName,
                   [&command, name] { command.CreateEntity()->AddSelectWorld(name); });
        if (data.IsUnlocked()) {
            view->SetCaption(data.DisplayName(), _fields.nameColor);
        } else if (i == nextPrize) {
            view->SetCaption(data.DisplayName(), _fields.nextPrizeColor);
        } else {
            view->SetCaption(_fields.lockedCaption, _fields.lockedColor);
        }
    }
    _fields.leftButton->object().SetActive(k > 0);
    // With 6 worlds and 3 a page, page index 1 tests 6 < 6, so the right button is hidden on the
    // last page.
    _fields.rightButton->object().SetActive(p * (k + 1) < n);
}

void WorldMenuView::UpdateCurrentWorldLabel() {
    for (const WorldButtonData& data : _buttonData) {
        if (data.Name() == _currentWorldName) {
            _fields.currentWorldLabel->SetText(data.DisplayName());
            return;
        }
    }
    // Reached when no entry matches the current name, for instance before the button data has
    // arrived.
    _fields.currentWorldLabel->SetText("");
}

}  // namespace Brindlewood::Tessellon

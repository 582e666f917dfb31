/*
 * Shows the cleared stage and turns a tap on Play into a LoadNextLevel command. Awake registers
 * the view's entity, and from then on ViewEnabled changes switch the whole object on or off.
 * SetLevel is independent of that and can be called while the menu is hidden.
 */
#include "game/menu/NextLevelMenuView.h"

#include <string>

#include <fmt/format.h>

#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Brindlewood::Tessellon {

NextLevelMenuView::NextLevelMenuView(Fields fields, Contexts& contexts)
    : _fields(fields), _contexts(contexts) {
    if (_fields.label == nullptr || _fields.playButton == nullptr) {
        throw Engine::SceneError("NextLevelMenuView: the label or the play button is missing");
    }
}

void NextLevelMenuView::Awake() {
    _entity = _contexts.game.CreateEntity();
    object().Link(_entity);
    _entity->AddViewEnabledListener(this);
    _entity->AddNextLevelMenu(this);
    // Sets the flag only; the object itself stays active until OnViewEnabled reports false.
    _entity->AddViewEnabled(false);
    CommandContext& command = _contexts.command;
    _fields.playButton->AddListener([&command] { command.CreateEntity()->isLoadNextLevel(true); });
}

void NextLevelMenuView::SetLevel(int level) {
    _fields.label->SetText(fmt::format("STAGE {0} CLEAR!", level));
}

void NextLevelMenuView::OnViewEnabled(GameEntity*, bool isEnabled) {
    object().SetActive(isEnabled);
    // The sound belongs to showing, so hiding stays silent. It is requested as a command entity,
    // not played here.
    if (isEnabled) {
        PlaySfx("coin2");
    }
}

void NextLevelMenuView::PlaySfx(std::string_view name) {
    _contexts.command.CreateEntity()->AddPlaySfx(std::string(name));
}

}  // namespace Brindlewood::Tessellon

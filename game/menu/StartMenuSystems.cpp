/*
 * Turns start-menu taps, which arrive as action entities, into commands or into ViewEnabled
 * changes on the menus' entities; the views listen to that flag. One base system does the
 * swapping, and its subclasses supply trigger, filter, menu and direction. At initialization the
 * start menu is switched on and the world menu receives its button data, so both views must have
 * created their entities by then.
 */
#include "game/menu/StartMenuSystems.h"

#include "game/shared/ViewSwitch.h"

namespace Brindlewood::Tessellon {

HandleClickStartButtonSystem::HandleClickStartButtonSystem(Contexts& contexts)
    : ReactiveSystem(contexts.action, ActionMatcher::ClickStartButton()), _contexts(contexts) {}

// The batch is not looped over, so several taps handled together still give one start command and
// one hide command.
void HandleClickStartButtonSystem::Execute(std::vector<ActionEntity*>&) {
    CommandEntity* start = _contexts.command.CreateEntity();
    if (_contexts.game.isTutorial()) {
        start->isStartTutorial(true);
    } else {
        start->isLoadNextLevel(true);
    }
    _contexts.command.CreateEntity()->isHideStartMenu(true);
}

MenuSwitchSystem::MenuSwitchSystem(Contexts& contexts, const Engine::Matcher& trigger,
                                   const Engine::Matcher& otherMenu, bool showOtherMenu)
    : ReactiveSystem(contexts.action, trigger),
      _startMenus(ViewsOf(contexts.game, GameMatcher::StartMenuView())),
      _otherMenus(ViewsOf(contexts.game, otherMenu)),
      _showOtherMenu(showOtherMenu) {}

void MenuSwitchSystem::Execute(std::vector<ActionEntity*>&) {
    // The two groups get opposite values: with _showOtherMenu true the start menu gets false and
    // the other menu true; a close system, built with false, reverses both.
    ReplaceViewEnabled(_startMenus, !_showOtherMenu);
    ReplaceViewEnabled(_otherMenus, _showOtherMenu);
}

HandleClickWorldButtonSystem::HandleClickWorldButtonSystem(Contexts& contexts)
    : MenuSwitchSystem(contexts, ActionMatcher::ClickWorldButton(), GameMatcher::WorldMenuView(),
                       true) {}

HandleClickCloseWorldMenuButtonSystem::HandleClickCloseWorldMenuButtonSystem(Contexts& contexts)
    : MenuSwitchSystem(contexts, ActionMatcher::ClickCloseWorldMenuButton(),
                       GameMatcher::WorldMenuView(), false) {}

HandleClickNoAdsButtonSystem::HandleClickNoAdsButtonSystem(Contexts& contexts)
    : MenuSwitchSystem(contexts, ActionMatcher::ClickNoAdsButton(), GameMatcher::NoAdsMenuView(),
                       true) {}

HandleClickCloseNoAdsMenuButtonSystem::HandleClickCloseNoAdsMenuButtonSystem(Contexts& contexts)
    : MenuSwitchSystem(contexts, ActionMatcher::ClickCloseNoAdsMenuButton(),
                       GameMatcher::NoAdsMenuView(), false) {}

InitWorldButtonDataSystem::InitWorldButtonDataSystem(Contexts& contexts)
    : _game(contexts.game), _worldMenus(ViewsOf(contexts.game, GameMatcher::WorldMenuView())) {}

void InitWorldButtonDataSystem::Initialize() {
    std::vector<WorldButtonData> buttons = CreateButtonData(*_game.worldsConfig().value);
    // Replacing the component is what hands the list to WorldMenuView, which listens for it and
    // redraws its buttons.
    for (GameEntity* menu : _worldMenus.GetEntities()) {
        menu->ReplaceWorldMenuData(buttons);
    }
}

std::vector<WorldButtonData> InitWorldButtonDataSystem::CreateButtonData(
    const WorldsConfig& config) const {
    const std::set<std::string>& owned = _game.unlockedWorlds().worldNames;
    std::vector<WorldButtonData> buttons;
    buttons.reserve(config.worlds.size());
    // The configured order is kept, and the world menu relies on it for its pages and for finding
    // the next prize. Ownership is looked up by name, not by displayName.
    for (const WorldConfig& world : config.worlds) {
        buttons.emplace_back(world.name, world.displayName, world.icon, owned.contains(world.name));
    }
    return buttons;
}

ShowStartMenuSystem::ShowStartMenuSystem(Contexts& contexts)
    : _startMenus(ViewsOf(contexts.game, GameMatcher::StartMenuView())) {}

void ShowStartMenuSystem::Initialize() {
    ReplaceViewEnabled(_startMenus, true);
}

HideStartMenuSystem::HideStartMenuSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::HideStartMenu()),
      _startMenus(ViewsOf(contexts.game, GameMatcher::StartMenuView())) {}

void HideStartMenuSystem::Execute(std::vector<CommandEntity*>& entities) {
    ReplaceViewEnabled(_startMenus, false);
    // The command entities are used up here, so a handled request does not linger in the context.
    Engine::DestroyEntities(entities);
}

}  // namespace Brindlewood::Tessellon

/*
 * Carries a finished level through its menus by passing commands from system to system. The finish
 * writes the stage number and schedules a show command. Showing picks the unlocked-world menu
 * while the game context holds an unlocked world, otherwise the next-level menu. Claim and skip
 * both end in a hide command, whose system drops the unlocked world and issues another show
 * command, which then reaches the next-level menu. The LoadNextLevel signal hides that one.
 */
#include "game/menu/LevelFinishedMenuSystems.h"

#include "game/config/Configs.h"
#include "game/menu/NextLevelMenuView.h"
#include "game/menu/PrizeProgressView.h"
#include "game/menu/UnlockedNewWorldMenuView.h"
#include "game/shared/ViewSwitch.h"
#include "game/types/WorldButtonData.h"

namespace Brindlewood::Tessellon {

HandleClickClaimUnlockedWorldSystem::HandleClickClaimUnlockedWorldSystem(Contexts& contexts)
    : ReactiveSystem(contexts.action, ActionMatcher::ClickClaimUnlockedWorld()),
      _command(contexts.command) {}

// The claim takes the world's name from the click, so it does not depend on the UnlockedNewWorld
// component, which handling the hide command removes.
void HandleClickClaimUnlockedWorldSystem::ProcessEntity(const ActionEntity& entity) {
    _command.CreateEntity()->AddClaimUnlockedWorld(entity.clickClaimUnlockedWorld().worldName);
    _command.CreateEntity()->isHideUnlockedNewWorldMenu(true);
}

void HandleClickClaimUnlockedWorldSystem::Execute(std::vector<ActionEntity*>& entities) {
    for (const ActionEntity* entity : entities) {
        ProcessEntity(*entity);
    }
}

HandleClickSkipUnlockedWorldSystem::HandleClickSkipUnlockedWorldSystem(Contexts& contexts)
    : ReactiveSystem(contexts.action, ActionMatcher::ClickSkipUnlockedWorld()),
      _command(contexts.command) {}

void HandleClickSkipUnlockedWorldSystem::Execute(std::vector<ActionEntity*>&) {
    _command.CreateEntity()->isHideUnlockedNewWorldMenu(true);
}

StartWaitForLevelFinishedMenuSystem::StartWaitForLevelFinishedMenuSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::LevelFinished()),
      _contexts(contexts),
      _nextLevelMenus(contexts.game.GetGroup(GameMatcher::NextLevelMenu())) {}

void StartWaitForLevelFinishedMenuSystem::Execute(std::vector<GameEntity*>&) {
    GameContext& game = _contexts.game;
    // The number is written now, while the menu is still to be shown, so it is in place when the
    // wait ends.
    for (GameEntity* menu : _nextLevelMenus.GetEntities()) {
        menu->nextLevelMenu().view->SetLevel(game.currentLevel().number);
    }
    CommandEntity* show = _contexts.command.CreateEntity();
    // One entity serves as timer and as command: when the wait ends, the callback flags that same
    // entity, which triggers ShowLevelFinishedMenuSystem. Nothing may destroy it before then, as
    // the callback keeps a plain pointer to it.
    show->AddWait(game.levelCompleteConfig().value->levelCompleteDuration,
                  [show] { show->isShowLevelFinishedMenu(true); });
}

ShowLevelFinishedMenuSystem::ShowLevelFinishedMenuSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::ShowLevelFinishedMenu()),
      _contexts(contexts),
      _nextLevelMenus(ViewsOf(contexts.game, GameMatcher::NextLevelMenu())),
      _unlockedWorldMenus(ViewsOf(contexts.game, GameMatcher::UnlockedNewWorldView())),
      _prizeProgressViews(contexts.game.GetGroup(GameMatcher::PrizeProgressView())) {}

// Runs once per batch, however many show commands it holds. A level that earned a world passes
// here twice, before and after the unlocked-world menu, so the signal goes out both times.
void ShowLevelFinishedMenuSystem::Execute(std::vector<CommandEntity*>& entities) {
    _contexts.signal.CreateEntity()->isShowLevelFinishedMenu(true);
    if (_contexts.game.hasUnlockedNewWorld()) {
        ShowUnlockedNewWorldMenu();
    } else {
        ShowNextLevelMenu();
    }
    // The commands are used up here, including the one that carried the wait.
    Engine::DestroyEntities(entities);
}

void ShowLevelFinishedMenuSystem::ShowUnlockedNewWorldMenu() {
    GameContext& game = _contexts.game;
    const std::string& name = game.unlockedNewWorld().worldName;
    // The component holds just the name; the display name and icon come from the first world in
    // the config that matches it.
    for (const WorldConfig& world : game.worldsConfig().value->worlds) {
        if (world.name != name) {
            continue;
        }
        const WorldButtonData data(world.name, world.displayName, world.icon, true);
        for (GameEntity* menu : _unlockedWorldMenus.GetEntities()) {
            menu->ReplaceViewEnabled(true);
            menu->unlockedNewWorldView().value->PlayAnimation(data);
        }
        return;
    }
}

void ShowLevelFinishedMenuSystem::ShowNextLevelMenu() {
    GameContext& game = _contexts.game;
    // Enabled before the progress is set, because IncrementProgress animates at once in an active
    // row and otherwise waits for the row's OnEnable.
    ReplaceViewEnabled(_nextLevelMenus, true);
    const int interval = game.gameConfig().value->prizeLevelInterval;
    // The level's place within the current prize interval. With an interval of 5, level 7 gives 2
    // and the marker steps from breadcrumb 1 to 2; level 10 gives 0, which clears the row. The
    // test for a positive interval also prevents a division by zero.
    const int k = interval > 0 ? game.currentLevel().number % interval : 0;
    for (GameEntity* view : _prizeProgressViews.GetEntities()) {
        if (k <= 0) {
            view->prizeProgressView().value->SetActiveBreadcrumb(-1);
        } else {
            view->prizeProgressView().value->IncrementProgress(k);
        }
    }
}

HideNextLevelMenuSystem::HideNextLevelMenuSystem(Contexts& contexts)
    : ReactiveSystem(contexts.signal, SignalMatcher::LoadNextLevel()),
      _nextLevelMenus(ViewsOf(contexts.game, GameMatcher::NextLevelMenu())) {}

// The view's Awake records ViewEnabled as false but leaves its object active, so the menu is also
// hidden once at startup.
void HideNextLevelMenuSystem::Initialize() {
    ReplaceViewEnabled(_nextLevelMenus, false);
}

void HideNextLevelMenuSystem::Execute(std::vector<SignalEntity*>&) {
    ReplaceViewEnabled(_nextLevelMenus, false);
}

HideUnlockedNewWorldMenuSystem::HideUnlockedNewWorldMenuSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::HideUnlockedNewWorldMenu()),
      _contexts(contexts),
      _unlockedWorldMenus(ViewsOf(contexts.game, GameMatcher::UnlockedNewWorldView())) {}

void HideUnlockedNewWorldMenuSystem::Initialize() {
    ReplaceViewEnabled(_unlockedWorldMenus, false);
}

void HideUnlockedNewWorldMenuSystem::Execute(std::vector<CommandEntity*>& entities) {
    // The show command is handled in ShowLevelFinishedMenuSystem's own Execute, after this one has
    // returned. By then the unlocked world is gone, so the next-level menu is chosen; if the
    // component stayed, the unlocked-world menu would open again.
    _contexts.command.CreateEntity()->isShowLevelFinishedMenu(true);
    ReplaceViewEnabled(_unlockedWorldMenus, false);
    // The check lets a hide command pass when no world is pending.
    if (_contexts.game.hasUnlockedNewWorld()) {
        _contexts.game.RemoveUnlockedNewWorld();
    }
    Engine::DestroyEntities(entities);
}

InitPrizeProgressViewSystem::InitPrizeProgressViewSystem(Contexts& contexts)
    : _game(contexts.game),
      _prizeProgressViews(contexts.game.GetGroup(GameMatcher::PrizeProgressView())) {}

void InitPrizeProgressViewSystem::Initialize() {
    // The row gets one breadcrumb per level of the interval, so the remainders 1 to interval - 1
    // used by ShowNextLevelMenu all fall inside it.
    for (GameEntity* view : _prizeProgressViews.GetEntities()) {
        view->prizeProgressView().value->Init(_game.gameConfig().value->prizeLevelInterval);
    }
}

}  // namespace Brindlewood::Tessellon

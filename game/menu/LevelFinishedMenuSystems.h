/*
 * Declares systems that never call one another: clicks arrive as action entities, requests travel
 * as command entities, and the game context holds the state that decides which menu opens. For one
 * finished level the show command can be handled twice, first for the unlocked world and again
 * once that menu is hidden. The two hide systems and the prize row also do work in Initialize, so
 * the views must have registered their entities before it runs.
 */
#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

// From a finished level to the next one: the wait while the tiles explode, the unlocked-world
// menu when the level earned a world, and the next-level menu with the prize progress.
namespace Brindlewood::Tessellon {

// A claim makes the world owned and closes the unlocked-world menu.
class HandleClickClaimUnlockedWorldSystem final : public Engine::ReactiveSystem<ActionEntity> {
public:
    explicit HandleClickClaimUnlockedWorldSystem(Contexts& contexts);
    // Sends the claim and the hide request for one click; Execute calls it for each click in the
    // batch.
    void ProcessEntity(const ActionEntity& entity);

protected:
    bool Filter(ActionEntity* entity) override { return entity->hasClickClaimUnlockedWorld(); }
    void Execute(std::vector<ActionEntity*>& entities) override;

private:
    CommandContext& _command;
};

// A skip only closes the menu: the world stays first in line for the next prize.
class HandleClickSkipUnlockedWorldSystem final : public Engine::ReactiveSystem<ActionEntity> {
public:
    explicit HandleClickSkipUnlockedWorldSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->hasClickSkipUnlockedWorld(); }
    void Execute(std::vector<ActionEntity*>& entities) override;

private:
    CommandContext& _command;
};

// Reacts to the finish by writing the stage number into the next-level menu and scheduling the
// show command after the configured duration.
class StartWaitForLevelFinishedMenuSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit StartWaitForLevelFinishedMenuSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override { return entity->isLevelFinished(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    Contexts& _contexts;
    GameGroup _nextLevelMenus;
};

// Opens one of two menus, depending on whether the game context holds an unlocked world at that
// moment, and destroys the commands it handled.
class ShowLevelFinishedMenuSystem final : public Engine::ReactiveSystem<CommandEntity> {
public:
    explicit ShowLevelFinishedMenuSystem(Contexts& contexts);
    // Needs the UnlockedNewWorld component to be present, which Execute checks before calling.
    void ShowUnlockedNewWorldMenu();
    // Also sets the prize row from the current level's number.
    void ShowNextLevelMenu();

protected:
    bool Filter(CommandEntity* entity) override { return entity->isShowLevelFinishedMenu(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    Contexts& _contexts;
    GameGroup _nextLevelMenus;
    GameGroup _unlockedWorldMenus;
    GameGroup _prizeProgressViews;
};

// Hides the next-level menu at startup and on the LoadNextLevel signal. It leaves the signal
// entity alone, unlike the command systems here, which destroy what they handle.
class HideNextLevelMenuSystem final : public Engine::IInitializeSystem,
                                      public Engine::ReactiveSystem<SignalEntity> {
public:
    explicit HideNextLevelMenuSystem(Contexts& contexts);
    void Initialize() override;

protected:
    bool Filter(SignalEntity* entity) override { return entity->isLoadNextLevel(); }
    void Execute(std::vector<SignalEntity*>& entities) override;

private:
    GameGroup _nextLevelMenus;
};

// Closing this menu is what moves the flow on: it removes the unlocked world and asks for the
// level-finished menu again, so that the next-level menu follows.
class HideUnlockedNewWorldMenuSystem final : public Engine::IInitializeSystem,
                                             public Engine::ReactiveSystem<CommandEntity> {
public:
    explicit HideUnlockedNewWorldMenuSystem(Contexts& contexts);
    void Initialize() override;

protected:
    bool Filter(CommandEntity* entity) override { return entity->isHideUnlockedNewWorldMenu(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    Contexts& _contexts;
    GameGroup _unlockedWorldMenus;
};

// Builds the breadcrumb rows from the configured interval. PrizeProgressView::Init adds to the row
// on each call, so this belongs in the one-time setup.
class InitPrizeProgressViewSystem final : public Engine::IInitializeSystem {
public:
    explicit InitPrizeProgressViewSystem(Contexts& contexts);
    void Initialize() override;

private:
    GameContext& _game;
    GameGroup _prizeProgressViews;
};

}  // namespace Brindlewood::Tessellon

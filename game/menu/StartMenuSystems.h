#pragma once

#include <vector>

#include "engine/ecs/ReactiveSystem.h"
#include "engine/ecs/Systems.h"
#include "game/config/Configs.h"
#include "game/entities/Contexts.h"
#include "game/types/WorldButtonData.h"

// The start menu and the two menus it opens: the world menu and the no-ads menu.
namespace Brindlewood::Tessellon {

// Play: the tutorial on the first run, else the next level; the start menu goes for good.
class HandleClickStartButtonSystem final : public Engine::ReactiveSystem<ActionEntity> {
public:
    explicit HandleClickStartButtonSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickStartButton(); }
    void Execute(std::vector<ActionEntity*>& entities) override;

private:
    Contexts& _contexts;
};

// Swaps the start menu for another menu (or back) when its button is tapped.
class MenuSwitchSystem : public Engine::ReactiveSystem<ActionEntity> {
protected:
    MenuSwitchSystem(Contexts& contexts, const Engine::Matcher& trigger,
                     const Engine::Matcher& otherMenu, bool showOtherMenu);
    void Execute(std::vector<ActionEntity*>& entities) override;

private:
    GameGroup _startMenus;
    GameGroup _otherMenus;
    bool _showOtherMenu;
};

class HandleClickWorldButtonSystem final : public MenuSwitchSystem {
public:
    explicit HandleClickWorldButtonSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickWorldButton(); }
};

class HandleClickCloseWorldMenuButtonSystem final : public MenuSwitchSystem {
public:
    explicit HandleClickCloseWorldMenuButtonSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickCloseWorldMenuButton(); }
};

class HandleClickNoAdsButtonSystem final : public MenuSwitchSystem {
public:
    explicit HandleClickNoAdsButtonSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickNoAdsButton(); }
};

class HandleClickCloseNoAdsMenuButtonSystem final : public MenuSwitchSystem {
public:
    explicit HandleClickCloseNoAdsMenuButtonSystem(Contexts& contexts);

protected:
    bool Filter(ActionEntity* entity) override { return entity->isClickCloseNoAdsMenuButton(); }
};

// The world menu's buttons, built once from the worlds and the ones owned at start-up.
class InitWorldButtonDataSystem final : public Engine::IInitializeSystem {
public:
    explicit InitWorldButtonDataSystem(Contexts& contexts);
    void Initialize() override;
    std::vector<WorldButtonData> CreateButtonData(const WorldsConfig& config) const;

private:
    GameContext& _game;
    GameGroup _worldMenus;
};

class ShowStartMenuSystem final : public Engine::IInitializeSystem {
public:
    explicit ShowStartMenuSystem(Contexts& contexts);
    void Initialize() override;

private:
    GameGroup _startMenus;
};

class HideStartMenuSystem final : public Engine::ReactiveSystem<CommandEntity> {
public:
    explicit HideStartMenuSystem(Contexts& contexts);

protected:
    bool Filter(CommandEntity* entity) override { return entity->isHideStartMenu(); }
    void Execute(std::vector<CommandEntity*>& entities) override;

private:
    GameGroup _startMenus;
};

}  // namespace Brindlewood::Tessellon

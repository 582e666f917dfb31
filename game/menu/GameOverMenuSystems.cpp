// The game-over menu's systems: its buttons become level requests; a game over prepares it.
#include "engine/core/Math.h"
#include "game/config/Configs.h"
#include "game/menu/GameOverMenuView.h"
#include "game/menu/HandleClickContinueButtonSystem.h"
#include "game/menu/HandleClickRestartButtonSystem.h"
#include "game/menu/StartWaitForGameOverMenuSystem.h"
#include "game/shared/LevelUtils.h"

namespace Brindlewood::Tessellon {

// Watches the game context's counterpart in the action context: a click entity made by the view's
// Restart button triggers it, and the answer is a command entity, so the view and the level code
// meet only through entities.
HandleClickRestartButtonSystem::HandleClickRestartButtonSystem(Contexts& contexts)
    : ReactiveSystem(contexts.action, ActionMatcher::ClickRestartButton()),
      _command(contexts.command) {}

void HandleClickRestartButtonSystem::Execute(std::vector<ActionEntity*>&) {
    // Several taps in one frame are one request.
    _command.CreateEntity()->isRestartLevel(true);
}

HandleClickContinueButtonSystem::HandleClickContinueButtonSystem(Contexts& contexts)
    : ReactiveSystem(contexts.action, ActionMatcher::ClickContinueButton()),
      _command(contexts.command) {}

// The tapped entities are not looked at, so a batch of several taps sends one resume request.
void HandleClickContinueButtonSystem::Execute(std::vector<ActionEntity*>&) {
    _command.CreateEntity()->isResumeLevel(true);
}

StartWaitForGameOverMenuSystem::StartWaitForGameOverMenuSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::GameOver()),
      _game(contexts.game),
      _menus(contexts.game.GetGroup(GameMatcher::GameOverMenu())) {}

void StartWaitForGameOverMenuSystem::Execute(std::vector<GameEntity*>&) {
    GameEntity* menu = _menus.GetSingleEntity();
    // Without a menu entity nothing is prepared, and no Continue turn is used up.
    if (menu == nullptr) {
        return;
    }
    // Progress is taken at the moment of the game over, not at the time this runs, and clamped
    // because Init turns it straight into a percentage.
    const float progress =
        Engine::Clamp01(LevelUtils::GetCurrentProgress(_game, _game.gameOver().time));
    // Read before it is flipped below. The view starts it at true, so the first game over offers
    // Continue, the second does not, and the third does again.
    const bool allow = menu->allowContinue().value;
    menu->ReplaceWaitThenEnableView(_game.levelCompleteConfig().value->gameOverDuration, true);
    // Init has to come before the view is enabled, since SetEnabled starts the countdown only if
    // Continue is active by then.
    menu->gameOverMenu().view->Init(progress, allow);
    menu->ReplaceAllowContinue(!allow);
}

}  // namespace Brindlewood::Tessellon

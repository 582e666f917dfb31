/*
 * Replaces the shared streak with 0 once per run, however many LoadNextLevel requests it was
 * handed; the requests themselves are neither read nor destroyed here.
 */
#include "game/score/ResetPerfectTapStreakSystem.h"

namespace Brindlewood::Tessellon {

ResetPerfectTapStreakSystem::ResetPerfectTapStreakSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::LoadNextLevel()), _game(contexts.game) {}

void ResetPerfectTapStreakSystem::Initialize() {
    _game.ReplacePerfectTapStreak(0);
}

void ResetPerfectTapStreakSystem::Execute(std::vector<CommandEntity*>&) {
    _game.ReplacePerfectTapStreak(0);
}

}  // namespace Brindlewood::Tessellon

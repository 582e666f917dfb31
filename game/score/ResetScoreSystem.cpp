/*
 * Replaces Score with 0 once per run, however many requests came in together, and then destroys
 * them, so no handled request stays behind.
 */
#include "game/score/ResetScoreSystem.h"

namespace Brindlewood::Tessellon {

ResetScoreSystem::ResetScoreSystem(Contexts& contexts)
    : ReactiveSystem(contexts.command, CommandMatcher::ResetScore()), _game(contexts.game) {}

void ResetScoreSystem::Initialize() {
    _game.ReplaceScore(0);
}

void ResetScoreSystem::Execute(std::vector<CommandEntity*>& entities) {
    _game.ReplaceScore(0);
    Engine::DestroyEntities(entities);
}

}  // namespace Brindlewood::Tessellon

/*
 * Answers a beat reset by giving the current-level entity its Level from the loaded set, raising
 * LevelLoaded, and then dropping GameOver and LevelFinished. InitLevelsSystem must have run first,
 * as the names come from it.
 */
#include "game/level/LoadLevelSystem.h"

#include "game/level/LevelNumbers.h"

namespace Brindlewood::Tessellon {

LoadLevelSystem::LoadLevelSystem(Contexts& contexts)
    : ReactiveSystem(contexts.signal, SignalMatcher::BeatTimeWasReset()), _contexts(contexts) {
    contexts.game.SetCurrentLevel(0);
}

void LoadLevelSystem::Execute(std::vector<SignalEntity*>&) {
    GameContext& game = _contexts.game;
    if (game.isTutorial()) {
        return;
    }
    const auto& loaded = game.loadedLevels();
    const auto& names = loaded.allLevelNames;
    // With three names, level 2 gives index 0, level 4 gives 2, and level 9 is held at 2.
    const size_t index = LevelNumbers::ManifestIndex(game.currentLevel().number, names.size());
    const Level& level = loaded.loadedlevelLookup.at(names.at(index));
    game.currentLevelEntity()->ReplaceLevel(level);
    _contexts.signal.CreateEntity()->isLevelLoaded(true);
    if (game.hasGameOver()) {
        game.RemoveGameOver();
    }
    game.isLevelFinished(false);
}

}  // namespace Brindlewood::Tessellon

#include "game/level/LoadLevelSystem.h"

#include <algorithm>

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
    int32_t count = static_cast<int32_t>(names.size());
    int32_t index = std::clamp(game.currentLevel().number - 2, 0, std::max(count - 1, 0));
    const Level& level = loaded.loadedlevelLookup.at(names.at(static_cast<size_t>(index)));
    game.currentLevelEntity()->ReplaceLevel(level);
    _contexts.signal.CreateEntity()->isLevelLoaded(true);
    if (game.hasGameOver()) {
        game.RemoveGameOver();
    }
    game.isLevelFinished(false);
}

}  // namespace Brindlewood::Tessellon

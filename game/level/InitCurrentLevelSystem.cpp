/*
 * Seeds CurrentLevel from the store; the presence of the key, not its value, decides whether the
 * tutorial flag is raised together with level 1.
 */
#include "game/level/InitCurrentLevelSystem.h"

#include "engine/storage/KeyValueStore.h"
#include "game/level/LevelConstants.h"

namespace Brindlewood::Tessellon {

void InitCurrentLevelSystem::Initialize() {
    const Engine::KeyValueStore& store = _store;
    if (store.HasKey(LevelConstants::FinishedLevel)) {
        _game.ReplaceCurrentLevel(store.GetInt(LevelConstants::FinishedLevel));
    } else {
        _game.ReplaceCurrentLevel(1);
        _game.isTutorial(true);
    }
}

}  // namespace Brindlewood::Tessellon

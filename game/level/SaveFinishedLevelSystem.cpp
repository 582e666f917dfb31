#include "game/level/SaveFinishedLevelSystem.h"

#include "engine/storage/KeyValueStore.h"
#include "game/level/LevelConstants.h"

namespace Brindlewood::Tessellon {

SaveFinishedLevelSystem::SaveFinishedLevelSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::LevelFinished()), _game(contexts.game) {}

void SaveFinishedLevelSystem::Execute(std::vector<GameEntity*>&) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Shared();
    store.SetInt(LevelConstants::FinishedLevel, _game.currentLevel().number);
    store.Save();
}

}  // namespace Brindlewood::Tessellon

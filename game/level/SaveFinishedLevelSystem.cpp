/*
 * Writes the current level number to the store when LevelFinished is set and calls Save right
 * away; InitCurrentLevelSystem reads the same key at start-up and begins from that number.
 */
#include "game/level/SaveFinishedLevelSystem.h"

#include "engine/storage/KeyValueStore.h"
#include "game/level/LevelConstants.h"

namespace Brindlewood::Tessellon {

SaveFinishedLevelSystem::SaveFinishedLevelSystem(Contexts& contexts, Engine::KeyValueStore& store)
    : ReactiveSystem(contexts.game, GameMatcher::LevelFinished()),
      _game(contexts.game),
      _store(store) {}

void SaveFinishedLevelSystem::Execute(std::vector<GameEntity*>&) {
    Engine::KeyValueStore& store = _store;
    store.SetInt(LevelConstants::FinishedLevel, _game.currentLevel().number);
    store.Save();
}

}  // namespace Brindlewood::Tessellon

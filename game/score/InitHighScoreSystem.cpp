/*
 * Copies the stored high score into the game context, testing for the key first so a missing entry
 * sets nothing.
 */
#include "game/score/InitHighScoreSystem.h"

#include "engine/storage/KeyValueStore.h"
#include "game/score/ScoreConstants.h"

namespace Brindlewood::Tessellon {

void InitHighScoreSystem::Initialize() {
    const Engine::KeyValueStore& store = _store;
    if (store.HasKey(ScoreConstants::HighScore)) {
        _game.SetHighScore(store.GetInt(ScoreConstants::HighScore));
    }
}

}  // namespace Brindlewood::Tessellon

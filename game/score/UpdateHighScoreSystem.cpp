/*
 * Compares the score with the best one at a level's end and writes to the store only when it is
 * beaten.
 */
#include "game/score/UpdateHighScoreSystem.h"

#include "engine/storage/KeyValueStore.h"
#include "game/score/ScoreConstants.h"

namespace Brindlewood::Tessellon {

UpdateHighScoreSystem::UpdateHighScoreSystem(Contexts& contexts, Engine::KeyValueStore& store)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AnyOf({GameMatcher::LevelFinished(), GameMatcher::GameOver()})),
      _game(contexts.game),
      _store(store) {}

void UpdateHighScoreSystem::Execute(std::vector<GameEntity*>&) {
    if (_game.hasHighScore()) {
        _game.highScoreEntity()->isNewHighScore(false);
    }
    const int32_t score = _game.score().value;
    // An equal score does not count as beaten, and a first score of 0 is not recorded.
    const bool beaten = _game.hasHighScore() ? score > _game.highScore().value : score > 0;
    if (!beaten) {
        return;
    }
    _game.ReplaceHighScore(score);
    // Comes after the replacement, because before the first high score there is no entity to mark.
    _game.highScoreEntity()->isNewHighScore(true);
    Engine::KeyValueStore& store = _store;
    store.SetInt(ScoreConstants::HighScore, score);
    store.Save();
}

}  // namespace Brindlewood::Tessellon

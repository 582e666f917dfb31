/*
 * Keeps one temperature value in the game context and passes it to the views. Initialize stores
 * the first value, which must exist before a tap score is compared with it. Loading a level,
 * finishing one and game over overwrite it with configured values, whereas a tap score can only
 * raise it. RenderTemperatureSystem reacts to the component, so it has to run after the others for
 * a change to show in the same frame.
 */
#include "game/config/Configs.h"
#include "game/shared/ITemperatureView.h"
#include "game/temperature/InitTemperatureSystem.h"
#include "game/temperature/RenderTemperatureSystem.h"
#include "game/temperature/UpdateTemperatureGameOverSystem.h"
#include "game/temperature/UpdateTemperatureLevelFinishedSystem.h"
#include "game/temperature/UpdateTemperatureLoadingNextLevelSystem.h"
#include "game/temperature/UpdateTemperatureTapScoreSystem.h"

namespace Brindlewood::Tessellon {

void InitTemperatureSystem::Initialize() {
    _game.ReplaceTemperature(_game.temperatureConfig().value->initTemperature);
}

UpdateTemperatureLoadingNextLevelSystem::UpdateTemperatureLoadingNextLevelSystem(Contexts& contexts)
    : ReactiveSystem(contexts.signal, SignalMatcher::LoadNextLevel()), _game(contexts.game) {}

void UpdateTemperatureLoadingNextLevelSystem::Execute(std::vector<SignalEntity*>&) {
    // In the tutorial the temperature carries over from before.
    if (_game.isTutorial()) {
        return;
    }
    _game.ReplaceTemperature(_game.temperatureConfig().value->startLevelTemperature);
}

UpdateTemperatureTapScoreSystem::UpdateTemperatureTapScoreSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::TapScore()), _game(contexts.game) {}

// Maps a score linearly onto a temperature range, holding the ends for scores outside it. The two
// scores must differ, since their distance is the divisor; the caller checks this.
float UpdateTemperatureTapScoreSystem::CalculateTemperature(int32_t score, int32_t minScore,
                                                            int32_t maxScore, float minTemperature,
                                                            float maxTemperature) {
    const float t = (static_cast<float>(score) - static_cast<float>(minScore)) /
                    static_cast<float>(maxScore - minScore);
    return minTemperature + (maxTemperature - minTemperature) * Engine::Clamp01(t);
}

void UpdateTemperatureTapScoreSystem::Execute(std::vector<GameEntity*>& entities) {
    // One score is taken per run, that of the first entity collected.
    UpdateTemperature(entities.front()->tapScore().value);
}

// Uses two linear pieces that meet at the perfect score, which gives the middle temperature. With
// minTapScore 10, perfect 20, a multiplier cap of 3 and temperatures 0 to 1, a score of 15 gives
// 0.25, 20 gives 0.5 and 40 gives 0.75, halfway from 20 to 60.
void UpdateTemperatureTapScoreSystem::UpdateTemperature(int32_t score) {
    const GameConfig& config = *_game.gameConfig().value;
    const TemperatureConfig& temperatures = *_game.temperatureConfig().value;
    const float minT = temperatures.minTapScoreTemperature;
    const float maxT = temperatures.maxTapScoreTemperature;
    const float mid = (minT + maxT) * 0.5f;
    const int32_t perfect = config.perfectTapScore;
    const int32_t top = perfect * config.maxTapScoreMultiplier;
    // A range of zero width (a multiplier cap of 1, equal scores) gives no temperature.
    const int32_t low = score < perfect ? config.minTapScore : perfect;
    const int32_t high = score < perfect ? perfect : top;
    if (high == low) {
        return;
    }
    const float candidate = score < perfect ? CalculateTemperature(score, low, high, minT, mid)
                                            : CalculateTemperature(score, low, high, mid, maxT);
    // A weaker tap leaves the temperature alone; cooling comes from the level events.
    if (candidate > _game.temperature().value) {
        _game.ReplaceTemperature(candidate);
    }
}

UpdateTemperatureLevelFinishedSystem::UpdateTemperatureLevelFinishedSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::LevelFinished()), _game(contexts.game) {}

void UpdateTemperatureLevelFinishedSystem::Execute(std::vector<GameEntity*>&) {
    _game.ReplaceTemperature(_game.temperatureConfig().value->finishLevelTemperature);
}

UpdateTemperatureGameOverSystem::UpdateTemperatureGameOverSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::GameOver()), _game(contexts.game) {}

void UpdateTemperatureGameOverSystem::Execute(std::vector<GameEntity*>&) {
    _game.ReplaceTemperature(_game.temperatureConfig().value->gameOverTemperature);
}

RenderTemperatureSystem::RenderTemperatureSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::Temperature()),
      _game(contexts.game),
      _views(contexts.game.GetGroup(GameMatcher::TemperatureView())) {}

void RenderTemperatureSystem::Execute(std::vector<GameEntity*>&) {
    // Read from the context and not from the collected entities, so several replacements before
    // this run reach the views as one value.
    const float temperature = _game.temperature().value;
    _views.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        e->temperatureView().value->SetTemperature(temperature);
    }
}

}  // namespace Brindlewood::Tessellon

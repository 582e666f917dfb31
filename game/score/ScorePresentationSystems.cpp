// The systems that show the score: points and streak labels, the perfect-tap flash, the
// scoreboard's count.
#include <fmt/format.h>

#include "engine/ecs/EntitySnapshot.h"
#include "game/config/Configs.h"
#include "game/score/PerfectTapEffectView.h"
#include "game/score/RenderPerfectTapSystem.h"
#include "game/score/RenderTapScoreSystem.h"
#include "game/score/ScoreboardView.h"
#include "game/score/UpdateScoreboardViewSystem.h"
#include "game/shared/IPointsLabelView.h"

namespace Brindlewood::Tessellon {

namespace {

// Only a starting size: both maps can grow past it, as the streak texts do at once with their 128
// entries.
constexpr size_t kTextCacheCapacity = 10;
// Streaks up to this long have their text made before play, so a long run of perfect taps
// allocates nothing as it grows.
constexpr int kPreparedStreaks = 128;

}  // namespace

RenderTapScoreSystem::RenderTapScoreSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AllOf({GameMatcher::TapScore(), GameMatcher::TileFillColor()})),
      _game(contexts.game),
      _labels(contexts.game.GetGroup(
          GameMatcher::AllOf({GameMatcher::PointsLabelView(), GameMatcher::PointsLabelType()}))) {
    Engine::ReserveBuffer(_buffer, 0);  // the first label of play allocates nothing
    _scoreTexts.reserve(kTextCacheCapacity);
    _streakTexts.reserve(kTextCacheCapacity);
    // Every score a tap can earn and the usual streaks are made up front: a tap then only
    // looks its texts up.
    if (_game.hasGameConfig()) {
        const GameConfig& config = *_game.gameConfig().value;
        // Both ends count: a range of 10 to 12 makes +10, +11 and +12.
        for (int score = config.minTapScore; score <= config.maxTapScore; ++score) {
            GetScoreLabelText(score);
        }
        // With perfectTapScore 50 and a highest multiplier of 3 this asks for +50, +100 and +150;
        // a text the first loop already made is just found again.
        for (int multiplier = 1; multiplier <= config.maxTapScoreMultiplier; ++multiplier) {
            GetScoreLabelText(multiplier * config.perfectTapScore);
        }
    }
    for (int streak = 1; streak <= kPreparedStreaks; ++streak) {
        GetStreakLabelText(streak);
    }
}

// Each tile fires its own score text, but the streak is one shared value: two tiles scored in the
// same run show the same streak, not one step each.
void RenderTapScoreSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* tile : entities) {
        DrawScoreLabel(tile->tapScore().value, tile->tileFillColor().color);
        // A missing streak counts as 0, and 0 draws no streak label.
        const int streak = _game.hasPerfectTapStreak() ? _game.perfectTapStreak().value : 0;
        if (streak > 0) {
            DrawStreakLabel(streak);
        }
    }
}

// Makes the text on the first request for a score and finds it from then on. The returned
// reference stays good while the map grows, because an unordered_map does not move its elements
// when it rehashes and nothing here erases one.
const std::string& RenderTapScoreSystem::GetScoreLabelText(int score) {
    auto found = _scoreTexts.find(score);
    if (found == _scoreTexts.end()) {
        found = _scoreTexts.emplace(score, fmt::format("+{0}", score)).first;
    }
    return found->second;
}

const std::string& RenderTapScoreSystem::GetStreakLabelText(int streak) {
    auto found = _streakTexts.find(streak);
    if (found == _streakTexts.end()) {
        // A streak of 1 gives the text without a number, 3 gives PERFECT x3!.
        found = _streakTexts
                    .emplace(streak, streak < 2 ? std::string("PERFECT!")
                                                : fmt::format("PERFECT x{0}!", streak))
                    .first;
    }
    return found->second;
}

void RenderTapScoreSystem::DrawScoreLabel(int score, Engine::Color color) {
    DrawLabel(GetScoreLabelText(score), color, PointsLabelType::Score);
}

void RenderTapScoreSystem::DrawStreakLabel(int streak) {
    DrawLabel(GetStreakLabelText(streak), Engine::Color(1.0f, 1.0f, 1.0f, 1.0f),
              PointsLabelType::PerfectStreak);
}

void RenderTapScoreSystem::DrawLabel(const std::string& text, Engine::Color color,
                                     PointsLabelType type) {
    // The group is read anew for each text, so labels that came or went since the last tap are
    // accounted for. Each label of the matching type fires; with none, the text is dropped.
    _labels.GetEntities(_buffer);
    for (GameEntity* label : _buffer) {
        if (label->pointsLabelType().value == type) {
            label->pointsLabelView().value->Fire(text, color);
        }
    }
}

RenderPerfectTapSystem::RenderPerfectTapSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game,
                     GameMatcher::AllOf({GameMatcher::TapScore(), GameMatcher::TileFillColor()})),
      _game(contexts.game),
      _effects(contexts.game.GetGroup(GameMatcher::PerfectTapEffectView())) {}

void RenderPerfectTapSystem::Execute(std::vector<GameEntity*>& entities) {
    // The streak decides for the whole batch: at 0 no tile flashes, otherwise the one effect fires
    // once per tile, in that tile's colour.
    const int streak = _game.hasPerfectTapStreak() ? _game.perfectTapStreak().value : 0;
    if (streak <= 0) {
        return;
    }
    // Without an effect entity the flash is skipped.
    GameEntity* effect = _effects.GetSingleEntity();
    if (effect == nullptr) {
        return;
    }
    for (GameEntity* tile : entities) {
        effect->perfectTapEffectView().value->Fire(tile->tileFillColor().color);
    }
}

UpdateScoreboardViewSystem::UpdateScoreboardViewSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game, GameMatcher::Score()),
      _game(contexts.game),
      _scoreboards(contexts.game.GetGroup(GameMatcher::ScoreboardView())) {}

void UpdateScoreboardViewSystem::Execute(std::vector<GameEntity*>&) {
    // Read from the context, not from the batch, so the boards get the current total.
    const int score = _game.score().value;
    for (GameEntity* entity : _scoreboards) {
        ScoreboardView* scoreboard = entity->scoreboardView().value;
        // SetScore(0) would only lower the target, and CheckScore does nothing while the current
        // figure is at or above it: a board showing 250 would stay there. Zero changes the figure
        // itself.
        if (score != 0) {
            scoreboard->SetScore(score);
        } else {
            scoreboard->Zero();
        }
    }
}

}  // namespace Brindlewood::Tessellon

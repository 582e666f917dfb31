#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"
#include "game/types/PointsLabelType.h"

namespace Brindlewood::Tessellon {

// A scored tap shows its points ("+30") in the tile's colour and, during a perfect streak, the
// streak ("PERFECT!", "PERFECT x3!") in white. Each text is made once and then reused.
class RenderTapScoreSystem final : public Engine::ReactiveSystem<GameEntity> {
public:
    explicit RenderTapScoreSystem(Contexts& contexts);

    const std::string& GetScoreLabelText(int score);
    const std::string& GetStreakLabelText(int streak);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasTapScore() && entity->hasTileFillColor();
    }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    void DrawScoreLabel(int score, Engine::Color color);
    void DrawStreakLabel(int streak);
    void DrawLabel(const std::string& text, Engine::Color color, PointsLabelType type);

    GameContext& _game;
    GameGroup _labels;
    std::vector<GameEntity*> _buffer;
    std::unordered_map<int, std::string> _scoreTexts;
    std::unordered_map<int, std::string> _streakTexts;
};

}  // namespace Brindlewood::Tessellon

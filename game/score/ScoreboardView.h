#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Label;
}

namespace Brindlewood::Tessellon {

// The score during play, one label per digit (index 0 the units), leading zeros blank. A new
// score is not shown at once: the display counts up to it `refreshRate` times a second, fast
// enough to close each gap within about `scrollTime`. Shown and hidden with its entity's
// ViewEnabled; it keeps counting while hidden.
class ScoreboardView final : public Engine::Behaviour, public IViewEnabledListener {
public:
    struct Fields {
        std::vector<Engine::Label*> digitLabels;
        float scrollTime = 0.0f;
        float refreshRate = 0.0f;
    };

    // The decimal texts of 0 to 9, shared by every scoreboard.
    static std::array<std::string, 10> DigitStrings;

    // Throws SceneError when a digit label is missing.
    explicit ScoreboardView(Fields fields, Contexts& contexts = Contexts::sharedInstance());

    // Count up to this score.
    void SetScore(int score);
    // Show 0 at once.
    void Zero();
    // One step of the count.
    void CheckScore();
    // A score wider than the labels leaves them as they are.
    void DisplayScore(int score);
    void StartScoring();

    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;

    int currentScore() const { return _currentScore; }
    int targetScore() const { return _targetScore; }
    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;
    void Start() override;

private:
    std::vector<Engine::Label*> _digitLabels;
    float _scrollTime;
    float _refreshRate;
    int _currentScore = 0;
    int _targetScore = 0;
    float _scrollSpeed = 0.0f;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

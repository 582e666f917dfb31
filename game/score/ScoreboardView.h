#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Label;
class SceneObject;
}

namespace Brindlewood::Tessellon {

// The score during play, one label per digit (index 0 the units), leading zeros blank. A new
// score is not shown at once: the display counts up to it `refreshRate` times a second, fast
// enough to close each gap within about `scrollTime`. Shown and hidden with its entity's
// ViewEnabled; it keeps counting while hidden.
//
// With a `digitSpacing`, the digits on show are laid out as one block centred on the board's
// own position (the units to the right), so 100 sits as centred as 12450. A `standIn` (the
// score panel's figure, say) is shown whenever the board is hidden and hidden while it shows,
// so the screen never carries two different scores at once.
class ScoreboardView final : public Engine::Behaviour, public IViewEnabledListener {
public:
    struct Fields {
        std::vector<Engine::Label*> digitLabels;
        float scrollTime = 0.0f;
        float refreshRate = 0.0f;
        float digitSpacing = 0.0f;  // canvas pixels between digit centres; 0: as placed
        Engine::SceneObject* standIn = nullptr;
    };

    // The decimal texts of 0 to 9, shared by every scoreboard.
    static std::array<std::string, 10> DigitStrings;

    // Throws SceneError when a digit label is missing.
    explicit ScoreboardView(Fields fields, Contexts& contexts);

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
    void CentreDigits(int shown);

    std::vector<Engine::Label*> _digitLabels;
    float _scrollTime;
    float _refreshRate;
    float _digitSpacing;
    Engine::SceneObject* _standIn;
    int _currentScore = 0;
    int _targetScore = 0;
    float _scrollSpeed = 0.0f;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Label;
}

namespace Brindlewood::Tessellon {

// The score panel: the current score, the high score ("HI_SCORE: n") and, in its place while
// the last level end set a new one, the new-high-score marker.
class ScoresView final : public Engine::Behaviour,
                         public IAnyScoreListener,
                         public IAnyHighScoreListener,
                         public IAnyNewHighScoreListener,
                         public IAnyNewHighScoreRemovedListener {
public:
    struct Fields {
        Engine::Label* scoreLabel = nullptr;
        Engine::Label* highScoreLabel = nullptr;
        Engine::Label* newHighScoreLabel = nullptr;
    };

    // Throws SceneError when a label is missing.
    explicit ScoresView(Fields fields, Contexts& contexts);

    void OnAnyScore(GameEntity* entity, int32_t value) override;
    void OnAnyHighScore(GameEntity* entity, int32_t value) override;
    void OnAnyNewHighScore(GameEntity* entity) override;
    void OnAnyNewHighScoreRemoved(GameEntity* entity) override;
    void SetNewHighScoreEnabled(bool isEnabled);

    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    Engine::Label* _scoreLabel;
    Engine::Label* _highScoreLabel;
    Engine::Label* _newHighScoreLabel;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

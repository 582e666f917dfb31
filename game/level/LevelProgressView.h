#pragma once

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Graphic;
class Label;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// The bar above the grid that shows how far the level has got: the level's number on the left,
// the next one's on the right, and between them a fill that grows from the left edge of its
// container. Shown and hidden with its entity's ViewEnabled.
class LevelProgressView final : public Engine::Behaviour, public IViewEnabledListener {
public:
    // The parts of the bar in the scene.
    struct Fields {
        Engine::Label* currentLevelLabel = nullptr;
        Engine::Label* nextLevelLabel = nullptr;
        Engine::Graphic* progressBarContainer = nullptr;
        Engine::Graphic* progressBarFill = nullptr;
    };

    // Throws SceneError when a part is missing. The entity is made in the contexts given.
    explicit LevelProgressView(Fields fields, Contexts& contexts);

    // Labels show n and n + 1; the same number again changes nothing.
    void SetCurrentLevel(int levelNumber);
    // The fill covers that part of the container; outside 0..1 (the count-in, the bar after
    // the last) it stays inside the container.
    void SetProgress(float progress);

    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;

    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    Engine::Label* _currentLevelLabel;
    Engine::Label* _nextLevelLabel;
    Engine::Graphic* _progressBarContainer;
    Engine::Graphic* _progressBarFill;
    int _currentLevel = 0;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/sequence/Sequence.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class SceneObject;
class SpriteRenderer;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// The tutorial's tapping hint: a flip-book of sprites played once per Fire(), frame 1 to the
// last, each for the frame duration, then back to frame 0, the resting pose.
//
// Frame `tapFrame` is the touch: the hint is fired early enough for that frame to show at the
// moment the tap is due, so a first-time player sees the finger coming while the tile fills.
// The optional instruction shows for as long as the tutorial runs.
class TapTutorialView final : public Engine::Behaviour {
public:
    struct Fields {
        std::vector<Engine::SpriteRenderer*> sprites;
        float frameDuration = 0.0f;
        int tapFrame = 1;
        Engine::SceneObject* instruction = nullptr;
    };

    // Throws SceneError without frames or with a missing one. The entity is made in the
    // contexts given.
    explicit TapTutorialView(Fields fields, Contexts& contexts);

    // Plays the animation once; one already running goes on alongside.
    void Fire();
    // Shows sprite `index` and hides the others.
    void SetFrame(int index);

    // How long before the moment of a tap the hint is fired.
    float hintLead() const;

    int currentFrame() const { return _currentFrame; }
    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Sequence Animate();

    std::vector<Engine::SpriteRenderer*> _sprites;
    Engine::WaitForSeconds _frameWait;
    float _frameDuration;
    int _tapFrame;
    Engine::SceneObject* _instruction;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
    int _currentFrame = 0;
};

}  // namespace Brindlewood::Tessellon

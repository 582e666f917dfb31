#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/sequence/Sequence.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Button;
class CanvasGroup;
class Graphic;
class Label;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// The menu after a lost level: how much of it was done ("45% Complete"), Restart, and on
// every other game over Continue with a countdown, after which Continue can no longer be
// tapped. It shows and hides through its group (alpha, taps, touch blocking) rather than by
// deactivating its object, so the countdown runs on while it is hidden.
//
// Laid out for both cases: without Continue, Restart takes Continue's place and the panel, when
// one is given, gives up the row that is left free at its bottom.
class GameOverMenuView final : public Engine::Behaviour, public IViewEnabledListener {
public:
    struct Fields {
        Engine::CanvasGroup* group = nullptr;
        Engine::Label* percentLabel = nullptr;
        Engine::Button* continueButton = nullptr;
        Engine::Button* restartButton = nullptr;
        Engine::Label* continueTimerLabel = nullptr;
        int continueTimerDuration = 0;  // whole seconds
        Engine::Graphic* panel = nullptr;  // optional: the menu's backdrop
    };

    // Throws SceneError when a part is missing.
    explicit GameOverMenuView(Fields fields, Contexts& contexts);

    // progress 0..1 of the level; with enableContinue the Continue button is offered.
    void Init(float progress, bool enableContinue);
    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;
    void SetEnabled(bool isEnabled);
    void StartContinueTimer();

    bool isEnabled() const { return _enabled; }
    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    Engine::Sequence ContinueTimer();
    bool ContinueShown() const;
    void LayOut(bool withContinue);

    Engine::CanvasGroup* _group;
    Engine::Label* _percentLabel;
    Engine::Button* _continueButton;
    Engine::Button* _restartButton;
    Engine::Label* _continueTimerLabel;
    int _continueTimerDuration;
    Engine::Graphic* _panel;
    // The layout with Continue, as built.
    Engine::Vector3 _restartPlace;
    Engine::Vector3 _panelPlace;
    Engine::Vector2 _panelSize;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
    bool _enabled = false;
    Engine::SequenceHandle _timer;
};

}  // namespace Brindlewood::Tessellon

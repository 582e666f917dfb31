#pragma once

#include <cstdint>

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Button;
class Label;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// The SYNC screen, opened from the start menu: a click sounds on every beat and the player taps
// along anywhere on the screen; then it shows how late the taps came ("+23 ms") with Retry and
// Save. Back leaves without saving. Shown and hidden with its entity's ViewEnabled.
class CalibrationMenuView final : public Engine::Behaviour, public IViewEnabledListener {
public:
    struct Fields {
        Engine::Button* tapArea = nullptr;  // the whole screen behind the buttons
        Engine::Button* retryButton = nullptr;
        Engine::Button* saveButton = nullptr;
        Engine::Button* closeButton = nullptr;
        Engine::Label* promptLabel = nullptr;
        Engine::Label* resultLabel = nullptr;
    };

    // Throws SceneError when a field is missing.
    explicit CalibrationMenuView(Fields fields, Contexts& contexts);

    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;
    // While the player taps along: how many taps are in, of how many.
    void ShowProgress(int taps, int needed);
    // The measured offset, with Retry and Save.
    void ShowResult(int32_t offsetMs);

    GameEntity* entity() const { return _entity; }
    const Fields& fields() const { return _fields; }

protected:
    void Awake() override;

private:
    Fields _fields;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

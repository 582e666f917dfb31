#pragma once

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Button;
}

namespace Brindlewood::Tessellon {

// The first screen: Play, the world menu, the no-ads menu and the SYNC screen. Shown and hidden with its
// entity's ViewEnabled by (de)activating its object.
class StartMenuView final : public Engine::Behaviour, public IViewEnabledListener {
public:
    struct Fields {
        Engine::Button* playButton = nullptr;
        Engine::Button* worldButton = nullptr;
        Engine::Button* noAdsButton = nullptr;
        Engine::Button* syncButton = nullptr;  // opens the SYNC screen; optional
    };

    // Throws SceneError when a button is missing.
    explicit StartMenuView(Fields fields, Contexts& contexts);

    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;
    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    Fields _fields;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

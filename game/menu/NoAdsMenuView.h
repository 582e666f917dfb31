#pragma once

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Button;
}

namespace Brindlewood::Tessellon {

// The panel about playing without adverts; it only opens and closes. Hidden from creation.
class NoAdsMenuView final : public Engine::Behaviour, public IViewEnabledListener {
public:
    // Throws SceneError when the close button is missing.
    explicit NoAdsMenuView(Engine::Button* closeButton, Contexts& contexts);

    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;
    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    Engine::Button* _closeButton;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

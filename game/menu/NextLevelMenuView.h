#pragma once

#include <string_view>

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Button;
class Label;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// "STAGE 7 CLEAR!" and Play, after a finished level. Appears with a coin sound.
class NextLevelMenuView final : public Engine::Behaviour, public IViewEnabledListener {
public:
    struct Fields {
        Engine::Label* label = nullptr;
        Engine::Button* playButton = nullptr;
    };

    // Throws SceneError when a part is missing.
    explicit NextLevelMenuView(Fields fields, Contexts& contexts);

    void SetLevel(int level);
    void OnViewEnabled(GameEntity* entity, bool isEnabled) override;
    void PlaySfx(std::string_view name);

    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    Fields _fields;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

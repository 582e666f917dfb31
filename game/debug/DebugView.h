#pragma once

#include <string>

#include "engine/scene/Behaviour.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Label;
}

namespace Brindlewood::Tessellon {

// The on-screen label that shows the latest debug message.
class DebugView final : public Engine::Behaviour {
public:
    struct Fields {
        Engine::Label* label = nullptr;
    };

    // Throws SceneError without a label. The entity is made in the contexts given.
    explicit DebugView(Fields fields, Contexts& contexts);

    void Log(std::string message);

    MetaEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    Engine::Label* _label;
    Contexts& _contexts;
    MetaEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

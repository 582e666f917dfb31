#pragma once

#include "engine/core/Math.h"
#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Turns every touch that began this frame into a TouchDown entity of the Input context. Without
// touch support (or with multi-touch off) the primary mouse button stands in for the finger;
// never both.
class EmitInputSystem final : public Engine::IExecuteSystem {
public:
    explicit EmitInputSystem(Contexts& contexts) : _input(contexts.input) {}

    void Execute() override;
    void EmitTouchInput();
    void EmitMouseInput();
    void AddTouchDown(Engine::Vector2 position);

private:
    InputContext& _input;
};

}  // namespace Brindlewood::Tessellon

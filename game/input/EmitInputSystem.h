#pragma once

#include "engine/core/Math.h"
#include "engine/ecs/Systems.h"
#include "engine/input/Input.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// Turns every touch that began this frame into a TouchDown entity of the Input context. Without
// touch support (or with multi-touch off) the primary mouse button stands in for the finger;
// never both.
class EmitInputSystem final : public Engine::IExecuteSystem {
public:
    EmitInputSystem(Contexts& contexts, const Engine::Input& input)
        : _input(contexts.input), _touches(input) {}

    void Execute() override;
    void EmitTouchInput();
    void EmitMouseInput();
    void AddTouchDown(Engine::Vector2 position);

private:
    InputContext& _input;
    const Engine::Input& _touches;
};

}  // namespace Brindlewood::Tessellon

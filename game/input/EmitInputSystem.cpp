/*
 * Creates one TouchDown entity for each press, with its position passed on unconverted. Execute
 * chooses the source anew on every run, and both sources end in AddTouchDown.
 */
#include "game/input/EmitInputSystem.h"

#include "engine/input/Input.h"

namespace Brindlewood::Tessellon {

void EmitInputSystem::Execute() {
    const Engine::Input& input = _touches;
    if (input.touchSupported() && input.multiTouchEnabled()) {
        EmitTouchInput();
    } else {
        EmitMouseInput();
    }
}

void EmitInputSystem::EmitTouchInput() {
    const Engine::Input& input = _touches;
    for (int i = 0; i < input.touchCount(); ++i) {
        const Engine::Touch& touch = input.GetTouch(i);
        // A finger that stays down or moves is past this phase, so it adds nothing more; two
        // fingers landing in the same frame give two entities.
        if (touch.phase == Engine::TouchPhase::Began) {
            AddTouchDown(touch.position);
        }
    }
}

void EmitInputSystem::EmitMouseInput() {
    const Engine::Input& input = _touches;
    if (input.GetMouseButtonDown(0)) {
        Engine::Vector2 mouse = input.mousePosition();
        AddTouchDown({mouse.x, mouse.y});
    }
}

void EmitInputSystem::AddTouchDown(Engine::Vector2 position) {
    _input.CreateEntity()->AddTouchDown(position);
}

}  // namespace Brindlewood::Tessellon

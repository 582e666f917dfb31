/*
 * Hangs a label near the canvas's bottom edge and puts its view on the same object, so line and
 * view live and go together.
 */
#include "game/scene/DebugLabel.h"

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/debug/DebugView.h"

namespace Brindlewood::Tessellon {

namespace {

// Canvas pixels (1080 × 1920, y down): clear of the grid and the menus, small and dim.
constexpr Engine::Vector3 kPosition{540.0f, 1880.0f, 0.0f};
// Centred on kPosition it spans x 20 to 1060 and y 1856 to 1904, 16 px short of the bottom.
constexpr Engine::Vector2 kSize{1040.0f, 48.0f};
constexpr float kFontSize = 28.0f;
constexpr Engine::Color kText{0.62f, 0.66f, 0.78f, 0.85f};

}  // namespace

DebugView& BuildDebugLabel(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::SceneObject& object = canvas.scene().CreateObject("Debug Label", &canvas);
    object.SetLocalPosition(kPosition);
    auto& label = object.AddBehaviour<Engine::Label>();
    label.SetSize(kSize);
    label.SetFontSize(kFontSize);
    label.SetColor(kText);
    label.SetAlignment(Engine::TextAlign::Center);
    label.SetRaycastTarget(false);
    // The view gets a pointer to the label, which must exist first.
    return object.AddBehaviour<DebugView>(DebugView::Fields{.label = &label}, contexts);
}

}  // namespace Brindlewood::Tessellon

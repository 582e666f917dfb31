/*
 * Puts a label on a new child of `parent` and hands it back without words, so the caller sets the
 * text or keeps the reference for a view.
 */
#include "game/scene/CanvasText.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"

namespace Brindlewood::Tessellon {

Engine::Label& AddCanvasText(Engine::SceneObject& parent, std::string name, Engine::Vector3 at,
                             Engine::Vector2 size, float fontSize, Engine::Color color) {
    Engine::SceneObject& object = parent.scene().CreateObject(std::move(name), &parent);
    object.SetLocalPosition(at);
    auto& label = object.AddBehaviour<Engine::Label>();
    label.SetSize(size);
    label.SetFontSize(fontSize);
    label.SetBold(true);
    label.SetColor(color);
    label.SetAlignment(Engine::TextAlign::Center);
    // Text laid over a button must let the touch through to the graphic beneath.
    label.SetRaycastTarget(false);
    return label;
}

}  // namespace Brindlewood::Tessellon

#include "engine/ui/Canvas.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

void Canvas::OnEnable() { scene().Registry<Canvas>().Add(this); }

void Canvas::OnDisable() { scene().Registry<Canvas>().Remove(this); }

bool Canvas::IsUnderCanvas(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        if (o->GetBehaviour<Canvas>() != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace Brindlewood::Engine

/*
 * Finds the nearest layer around an object by walking from the object itself up through its
 * parents, passing over behaviours that are already destroyed.
 */
#include "engine/render/InterfaceLayer.h"

#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

InterfaceLayer* InterfaceLayer::Around(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
        for (const auto& b : o->behaviours()) {
            if (auto* layer = dynamic_cast<InterfaceLayer*>(b.get());
                layer != nullptr && !b->isDestroyed()) {
                return layer;
            }
        }
    }
    return nullptr;
}

}  // namespace Brindlewood::Engine

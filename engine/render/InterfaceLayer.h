#pragma once

namespace Brindlewood::Engine {

class SceneObject;
struct DrawContext;

// A layer drawn over the world in canvas pixels (an interface canvas). Layers register
// themselves with the scene while active and enabled (Scene::Registry<InterfaceLayer>) and
// are drawn after every camera, lower sorting order first. Everything under a layer's object
// belongs to the layer: cameras leave those drawables to it.
class InterfaceLayer {
public:
    virtual ~InterfaceLayer() = default;
    virtual int layerSortingOrder() const = 0;
    virtual SceneObject& layerObject() const = 0;
    // Draws the layer; context.camera is null and context.alpha is 1.
    virtual void DrawLayer(const DrawContext& context) = 0;

    // The layer that `object` lies in (on its object or a parent's), or nullptr.
    static InterfaceLayer* Around(const SceneObject& object);
};

}  // namespace Brindlewood::Engine

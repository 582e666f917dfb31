#pragma once

namespace Brindlewood::Engine {

class SceneObject;
struct DrawContext;

// Something a camera draws in the world (sprites, particles). Drawables register themselves
// with the scene while active and enabled (Scene::Registry<Drawable>). Cameras draw them by
// sorting order (lower first), then the farther ones first (larger z), then in the order
// their objects were made. A drawable under an interface canvas is drawn by the canvas, in
// canvas pixels, at its place in the canvas's hierarchy.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual int sortingOrder() const = 0;
    virtual SceneObject& drawableObject() const = 0;
    virtual void Draw(const DrawContext& context) = 0;
};

}  // namespace Brindlewood::Engine

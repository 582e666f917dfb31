#pragma once

#include "engine/core/Math.h"
#include "engine/scene/CanvasViewport.h"

namespace Brindlewood::Engine {

class Camera;
class Renderer;

// Where and how a drawable draws this frame: through a camera in world units (y up), or in
// canvas pixels for the interface (y down), with the alpha of the groups around it.
struct DrawContext {
    Renderer& renderer;
    CanvasViewport viewport;
    const Camera* camera = nullptr;  // world space when set, canvas pixels when not
    float alpha = 1.0f;

    // Target pixels per unit of the drawing space.
    float pixelsPerUnit() const;
    // A rectangle of `size` units centred at `centre` in the drawing space, in target pixels.
    Rect ToTarget(Vector3 centre, Vector2 size) const;
    Vector2 PointToTarget(Vector3 point) const;
};

}  // namespace Brindlewood::Engine

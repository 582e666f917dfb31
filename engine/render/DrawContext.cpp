/*
 * Converts positions and sizes from the drawing space to target pixels. A camera, when set, first
 * maps to the canvas, and the viewport then maps that to the target; without a camera z is simply
 * dropped.
 */
#include "engine/render/DrawContext.h"

#include "engine/scene/Camera.h"

namespace Brindlewood::Engine {

float DrawContext::pixelsPerUnit() const {
    return camera != nullptr ? camera->pixelsPerUnit() * viewport.scale : viewport.scale;
}

Vector2 DrawContext::PointToTarget(Vector3 point) const {
    Vector2 canvas = camera != nullptr ? camera->WorldToCanvas(point) : point.xy();
    return viewport.CanvasToTarget(canvas);
}

Rect DrawContext::ToTarget(Vector3 centre, Vector2 size) const {
    Vector2 c = PointToTarget(centre);
    float ppu = pixelsPerUnit();
    float w = size.x * ppu;
    float h = size.y * ppu;
    return {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
}

}  // namespace Brindlewood::Engine

/*
 * Converts points between world, canvas and window pixels in two stages: the camera's centre and
 * pixelsPerUnit relate world to canvas, and CanvasViewport::Fit relates canvas to window. The
 * window conversions chain the two, and the overloads without a size take it from the scene's
 * Screen service. While live, a camera is in the registry that Scene::mainCamera searches.
 */
#include "engine/scene/Camera.h"

#include "engine/core/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

namespace {

Vector2 WindowSize(const Scene& scene) {
    const Screen& screen = scene.services().screen;
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

}  // namespace

void Camera::OnEnable() {
    scene().Registry<Camera>().Add(this);
}

void Camera::OnDisable() {
    scene().Registry<Camera>().Remove(this);
}

Vector2 Camera::WorldToCanvas(Vector3 world) const {
    Vector3 centre = object().position();
    float ppu = pixelsPerUnit();
    // The y term is subtracted because world y points up and canvas y down. With an
    // orthographicSize of 5 a unit is 192 pixels, so one unit right of and above the centre lands
    // at (732, 768).
    return {CanvasViewport::kWidth * 0.5f + (world.x - centre.x) * ppu,
            CanvasViewport::kHeight * 0.5f - (world.y - centre.y) * ppu};
}

Vector3 Camera::CanvasToWorld(Vector2 canvas) const {
    Vector3 centre = object().position();
    float ppu = pixelsPerUnit();
    return {centre.x + (canvas.x - CanvasViewport::kWidth * 0.5f) / ppu,
            centre.y - (canvas.y - CanvasViewport::kHeight * 0.5f) / ppu, 0.0f};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen, Vector2 windowSize) const {
    CanvasViewport viewport = CanvasViewport::Fit(windowSize.x, windowSize.y);
    Vector3 world = CanvasToWorld(viewport.TargetToCanvas({screen.x, screen.y}));
    // CanvasToWorld returns z = 0, so the caller's depth is put back here.
    world.z = screen.z;
    return world;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ScreenToWorldPoint(screen, WindowSize(scene()));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world, Vector2 windowSize) const {
    CanvasViewport viewport = CanvasViewport::Fit(windowSize.x, windowSize.y);
    Vector2 target = viewport.CanvasToTarget(WorldToCanvas(world));
    return {target.x, target.y, world.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return WorldToScreenPoint(world, WindowSize(scene()));
}

}  // namespace Brindlewood::Engine

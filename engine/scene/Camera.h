#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/CanvasViewport.h"

namespace Brindlewood::Engine {

// An orthographic camera looking at the scene's plane from the front, world y up. It shows
// the whole logical canvas: orthographicSize world units from the centre to the top edge
// (the canvas's half height), and as many to the sides as the canvas's portrait shape gives.
// The view's centre is the camera object's world position (x, y).
//
// Cameras draw in the order of their depth (lower first) the sprites and particles whose
// object layer is in their culling mask. The first camera drawn clears the canvas to its
// background colour.
class Camera : public Behaviour {
public:
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size > 0.0f ? size : 0.001f; }
    Color backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Color color) { _backgroundColor = color; }
    int depth() const { return _depth; }
    void SetDepth(int depth) { _depth = depth; }
    uint32_t cullingMask() const { return _cullingMask; }
    void SetCullingMask(uint32_t mask) { _cullingMask = mask; }
    bool Sees(int layer) const { return (_cullingMask >> (layer & 31)) & 1u; }
    // The scene's main camera (Scene::mainCamera).
    bool isMain() const { return _isMain; }
    void SetMain(bool isMain) { _isMain = isMain; }

    // Canvas pixels per world unit.
    float pixelsPerUnit() const { return CanvasViewport::kHeight * 0.5f / _orthographicSize; }
    Vector2 WorldToCanvas(Vector3 world) const;
    Vector3 CanvasToWorld(Vector2 canvas) const;

    // A window pixel (origin top left, y down; z is kept as the depth from the plane) to the
    // point of the z = 0 plane under it, through the letterboxing of the canvas into a window
    // of `windowSize` pixels. Without a size, the shared Screen's window size is used.
    Vector3 ScreenToWorldPoint(Vector3 screen, Vector2 windowSize) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world, Vector2 windowSize) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _orthographicSize = 5.0f;
    Color _backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    int _depth = 0;
    uint32_t _cullingMask = 0xFFFFFFFFu;
    bool _isMain = true;
};

}  // namespace Brindlewood::Engine

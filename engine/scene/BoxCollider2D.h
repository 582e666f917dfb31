#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace Brindlewood::Engine {

// A rectangle in the plane for the 2D ray cast: `size` and `offset` in the object's local
// units, so the world box is size × world scale, centred at the object's world position plus
// offset × world scale. Only hit while active and enabled.
class BoxCollider2D : public Behaviour {
public:
    Vector2 size() const { return _size; }
    void SetSize(Vector2 size) { _size = size; }
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 offset) { _offset = offset; }

    // The box in world units (x, y of the lower left corner, width, height).
    Rect worldBounds() const;
    bool OverlapPoint(Vector2 worldPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 _size{1.0f, 1.0f};
    Vector2 _offset{0.0f, 0.0f};
};

}  // namespace Brindlewood::Engine

#pragma once

#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace Brindlewood::Engine {

class BoxCollider2D;
class Scene;

struct RaycastHit2D {
    BoxCollider2D* collider = nullptr;
    Vector2 point{};
    float distance = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

// Ray casts in the plane against the box colliders that are active and enabled (objects
// inactive in the hierarchy are never hit).
class Physics2D {
public:
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    // From `origin` along `direction` up to `distance`. A zero direction is a point test: the
    // collider containing the origin. A ray that starts inside a collider hits it at distance
    // 0. When several are hit at the same distance, the object nearest the camera (smallest
    // world z) wins, then the one made last (drawn on top).
    static RaycastHit2D Raycast(Scene& scene, Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                uint32_t layerMask = kAllLayers);
    static BoxCollider2D* OverlapPoint(Scene& scene, Vector2 point,
                                       uint32_t layerMask = kAllLayers);
};

}  // namespace Brindlewood::Engine

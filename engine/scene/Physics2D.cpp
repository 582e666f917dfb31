/*
 * Casts a ray, or tests a point, against the boxes in the scene's BoxCollider2D registry and keeps
 * the single best hit. Raycast filters by layer, gets a distance from EnterDistance or Contains,
 * and lets Wins decide whether the candidate replaces the best so far. OverlapPoint is the same
 * search with a zero direction.
 */
#include "engine/scene/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/BoxCollider2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

namespace {

// Entry distance of the ray into the box along the unit direction, or a negative value when
// it misses. Standard slab test.
float EnterDistance(const Rect& box, Vector2 origin, Vector2 unit, float maxDistance) {
    // Starting at 0 cuts off the part of the line behind the origin, and makes the result 0 when
    // the origin is inside the box.
    float tMin = 0.0f;
    float tMax = maxDistance;
    const float lo[2] = {box.x, box.y};
    const float hi[2] = {box.x + box.width, box.y + box.height};
    const float o[2] = {origin.x, origin.y};
    const float d[2] = {unit.x, unit.y};
    for (int axis = 0; axis < 2; ++axis) {
        // Along this axis the ray hardly moves and the division below would blow up; it either
        // stays between the two edges throughout or misses.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) {
                return -1.0f;
            }
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / d[axis];
        float t2 = (hi[axis] - o[axis]) / d[axis];
        // Going in the negative direction the ray meets the high edge first: from x = 6 leftwards
        // into a box from 2 to 4, t1 is 4 and t2 is 2 until swapped.
        if (t1 > t2) {
            std::swap(t1, t2);
        }
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) {
            return -1.0f;
        }
    }
    return tMin;
}

// The registry is in enabling order, so ties are settled here. Point-test hits all have distance
// 0, which leaves z and then the serial to decide.
bool Wins(const BoxCollider2D& candidate, float distance, const RaycastHit2D& best) {
    if (best.collider == nullptr || distance < best.distance) {
        return true;
    }
    if (distance > best.distance) {
        return false;
    }
    float z = candidate.object().position().z;
    float bestZ = best.collider->object().position().z;
    if (z != bestZ) {
        return z < bestZ;
    }
    return candidate.object().serial() > best.collider->object().serial();
}

}  // namespace

RaycastHit2D Physics2D::Raycast(Scene& scene, Vector2 origin, Vector2 direction, float distance,
                                uint32_t layerMask) {
    RaycastHit2D best;
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    const bool pointTest = length < 1e-12f;
    // With a unit direction the slab results are world distances, comparable with `distance`: (3,
    // 4) becomes (0.6, 0.8).
    Vector2 unit = pointTest ? Vector2{} : Vector2{direction.x / length, direction.y / length};
    for (BoxCollider2D* collider : scene.Registry<BoxCollider2D>().items()) {
        const SceneObject& object = collider->object();
        if (!object.activeInHierarchy() || !((layerMask >> object.layer()) & 1u)) {
            continue;
        }
        Rect box = collider->worldBounds();
        float hit = pointTest ? (box.Contains(origin) ? 0.0f : -1.0f)
                              : EnterDistance(box, origin, unit, distance);
        if (hit < 0.0f || !Wins(*collider, hit, best)) {
            continue;
        }
        best.collider = collider;
        best.distance = hit;
        best.point = origin + unit * hit;
    }
    return best;
}

BoxCollider2D* Physics2D::OverlapPoint(Scene& scene, Vector2 point, uint32_t layerMask) {
    return Raycast(scene, point, {0.0f, 0.0f}, 0.0f, layerMask).collider;
}

}  // namespace Brindlewood::Engine

/*
 * Keeps a collider in the scene's registry while it is live, where Physics2D::Raycast searches,
 * and turns its local size and offset into an axis-aligned world box.
 */
#include "engine/scene/BoxCollider2D.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

void BoxCollider2D::OnEnable() {
    scene().Registry<BoxCollider2D>().Add(this);
}

void BoxCollider2D::OnDisable() {
    scene().Registry<BoxCollider2D>().Remove(this);
}

Rect BoxCollider2D::worldBounds() const {
    Vector3 position = object().position();
    Vector3 scale = object().lossyScale();
    // A size of 2 at scale -3 gives a width of 6; the offset keeps its sign, so mirroring moves
    // the box to the other side.
    float width = std::fabs(_size.x * scale.x);
    float height = std::fabs(_size.y * scale.y);
    float cx = position.x + _offset.x * scale.x;
    float cy = position.y + _offset.y * scale.y;
    return {cx - width * 0.5f, cy - height * 0.5f, width, height};
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    return worldBounds().Contains(worldPoint);
}

}  // namespace Brindlewood::Engine

/*
 * Finds out what lies under each new touch and marks its entity. Every touch is handled by itself,
 * and one that finds no camera, collider or linked Game entity is dropped without an error.
 */
#include "game/input/TouchDownRaycastSystem.h"

#include "engine/ecs/EntityLink.h"
#include "engine/scene/BoxCollider2D.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Physics2D.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Tessellon {

TouchDownRaycastSystem::TouchDownRaycastSystem(Contexts& contexts, Engine::Camera* camera)
    : ReactiveSystem(contexts.input, InputMatcher::TouchDown()), _camera(camera) {}

void TouchDownRaycastSystem::Execute(std::vector<InputEntity*>& entities) {
    for (InputEntity* e : entities) {
        PerformRaycast(e->touchDown().position);
    }
}

void TouchDownRaycastSystem::PerformRaycast(Engine::Vector2 position) {
    if (_camera == nullptr) {
        return;
    }
    Engine::Vector3 world = _camera->ScreenToWorldPoint({position.x, position.y, 0.0f});
    // The zero direction makes the ray a test of the single point under the touch.
    Engine::RaycastHit2D hit =
        Engine::Physics2D::Raycast(_camera->scene(), world.xy(), Engine::Vector2(0.0f, 0.0f));
    if (!hit) {
        return;
    }
    Engine::EntityLink* link = hit.collider->object().GetEntityLink();
    if (link == nullptr || !link->isLinked()) {
        return;
    }
    // A link can hold an entity of another context; the cast lets only Game entities be marked.
    if (auto* entity = dynamic_cast<GameEntity*>(link->entity())) {
        entity->isTouchDownHit(true);
    }
}

}  // namespace Brindlewood::Tessellon

#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ecs/ReactiveSystem.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Camera;
}

namespace Brindlewood::Tessellon {

// Casts each touch point through the camera into the scene and marks the Game entity linked to
// the collider's object with TouchDownHit. Hidden objects, gaps and unlinked objects mark
// nothing.
class TouchDownRaycastSystem final : public Engine::ReactiveSystem<InputEntity> {
public:
    TouchDownRaycastSystem(Contexts& contexts, Engine::Camera* camera);

    void PerformRaycast(Engine::Vector2 position);

protected:
    bool Filter(InputEntity* entity) override { return entity->hasTouchDown(); }
    void Execute(std::vector<InputEntity*>& entities) override;

private:
    Engine::Camera* _camera;
};

}  // namespace Brindlewood::Tessellon

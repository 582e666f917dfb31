#pragma once

namespace Brindlewood::Engine {
class Scene;
}

namespace Brindlewood::Tessellon {

// A scene for the executable while the game's own scene is not built yet: a camera, a 3 × 3
// grid of tiles, a title, a particle scenery and a button that flashes the tiles. Also puts
// the screen resolution limiter on the scene.
void BuildStandInScene(Engine::Scene& scene);

}  // namespace Brindlewood::Tessellon

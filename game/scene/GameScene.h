#pragma once

namespace Brindlewood::Engine {
class Scene;
}

namespace Brindlewood::Tessellon {

class GameController;

// Builds the game's scene: the camera, the interface canvas with the level progress bar, the
// grid's templates, the three audio views, and the start-up objects with the designers'
// records. Call it inside Scene::Load, with the shared audio engine and resources in place
// (the records load their sounds). Returns the start-up object, whose Step() the frame loop
// runs once per frame.
GameController& BuildGameScene(Engine::Scene& scene);

}  // namespace Brindlewood::Tessellon

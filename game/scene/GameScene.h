#pragma once

namespace Brindlewood::Engine {
class Scene;
}

namespace Brindlewood::Tessellon {

class Contexts;
class GameController;

// Builds the game's scene: the camera, the interface canvas with the level progress bar, the
// grid's templates, the three audio views, and the start-up objects with the designers'
// records, every view's entity in `contexts`. Call it inside Scene::Load; the records load their
// sounds through the scene's audio engine and resources. Returns the start-up object, whose
// Step() the frame loop runs once per frame.
GameController& BuildGameScene(Engine::Scene& scene, Contexts& contexts);

}  // namespace Brindlewood::Tessellon

// Tessellon: opens the portrait window, starts the sound, builds the scene and runs the frame
// loop until the window is closed. A fatal error is printed as one line and ends the game
// with status 1.
#include <cstdio>
#include <exception>
#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/core/FatalError.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"

#include "game/core/GameController.h"
#include "game/scene/GameScene.h"

namespace {

using namespace Brindlewood;

// Stops the sound after the scene (whose views hold voices) is gone, however the run ends.
struct AudioSession {
    AudioSession() { Engine::AudioEngine::StartShared(Engine::AudioDeviceKind::Default); }
    ~AudioSession() { Engine::AudioEngine::ResetShared(); }
    AudioSession(const AudioSession&) = delete;
    AudioSession& operator=(const AudioSession&) = delete;
};

int RunGame() {
    Engine::Resources::SetSharedRoot(Engine::Resources::DefaultRoot());
    // Saved progress lives in the user's data folder; load it before the game reads it.
    Engine::KeyValueStore::Shared();

    std::unique_ptr<Engine::Window> window = Engine::Window::OpenPortrait("Tessellon");
    AudioSession audio;  // the sound card, or the null device when there is none
    Engine::Scene scene;
    Engine::FrameLoop loop(scene);
    Tessellon::GameController& controller = scene.Load(
        [&]() -> Tessellon::GameController& { return Tessellon::BuildGameScene(scene); });
    loop.SetGameStep([&controller] { controller.Step(); });
    loop.Run(*window);
    return 0;
}

}  // namespace

int main() {
    try {
        return RunGame();
    } catch (const Brindlewood::Engine::FatalError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessellon: %s\n", e.what());
        return 1;
    }
}

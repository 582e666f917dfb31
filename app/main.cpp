// Tessellon: opens the portrait window, starts the sound, builds the scene and runs the frame
// loop until the window is closed. A fatal error is printed as one line and ends the game
// with status 1.
#include <SDL.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/FatalError.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/Shapes.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Services.h"
#include "engine/storage/Analytics.h"
#include "engine/storage/BrowserStorage.h"
#include "engine/storage/KeyValueStore.h"

#include "game/assembly/GameController.h"
#include "game/entities/Contexts.h"
#include "game/scene/GameScene.h"

#ifdef __EMSCRIPTEN__
#include "web/PageHook.h"
#endif

namespace {

using namespace Brindlewood;

// Without a real display SDL falls back to drivers that draw nowhere, and the game would run
// unseen at full speed. The window needs a display; tessellon-lab is the headless tool.
bool HasRealDisplay(std::string& driver) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        driver = SDL_GetError();
        return false;
    }
    const char* name = SDL_GetCurrentVideoDriver();
    driver = name != nullptr ? name : "none";
    if (driver == "offscreen" || driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

int RunGame() {
    std::string driver;
    if (!HasRealDisplay(driver)) {
        std::fprintf(stderr,
                     "tessellon: no display to show the game on (SDL video: %s); start it on a "
                     "desktop, or use tessellon-lab for headless runs\n",
                     driver.c_str());
        return 1;
    }
    // The game's services, made once here and handed down through the scene.
    Engine::Time time;
    Engine::Input input;
    Engine::Random random;
    Engine::Application application;
    Engine::Resources resources(Engine::Resources::DefaultRoot());
    Engine::FontLibrary fonts(resources);
    Engine::Shapes shapes;
    // Saved progress lives in the user's data folder; load it before the game reads it.
    // In the browser each save is also handed to the page's storage.
    Engine::KeyValueStore store(Engine::KeyValueStore::DefaultFolder());
    Engine::BrowserStorage browserStorage(store);
    // Analytics events go beside the saved progress.
    Engine::AnalyticsFileSink analyticsFile(Engine::Analytics::FileIn(store.folder()));
#ifdef __EMSCRIPTEN__
    // In the browser the page's tests also see them.
    Tessellon::Web::PageAnalyticsSink analytics(analyticsFile, time);
#else
    Engine::IAnalyticsSink& analytics = analyticsFile;
#endif

    std::unique_ptr<Engine::Window> window = Engine::Window::OpenPortrait("Tessellon", input);
    // The sound card, or the null device when there is none. It outlives the scene, whose
    // views hold voices.
    Engine::AudioEngine audio(Engine::AudioDeviceKind::Default);
    const Engine::Services services{time,  input,     random, window->screen(), application, audio,
                                    store, resources, fonts,  shapes,           analytics};
    Engine::Scene scene(services);
    Engine::FrameLoop loop(scene);
    // The game's contexts: the one set of them, made on this first read.
    Tessellon::Contexts& contexts = Tessellon::Contexts::sharedInstance();
    Tessellon::GameController& controller = scene.Load(
        [&]() -> Tessellon::GameController& { return Tessellon::BuildGameScene(scene, contexts); });
#ifdef __EMSCRIPTEN__
    // The page's tests read the game through window.tessellonHook.
    Tessellon::Web::PageHook pageHook(contexts, scene);
    loop.SetGameStep([&controller, &pageHook] {
        pageHook.BeginFrame();
        controller.Step();
    });
#else
    loop.SetGameStep([&controller] { controller.Step(); });
#endif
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

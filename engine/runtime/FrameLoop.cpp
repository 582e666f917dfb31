/*
 * Runs the engine one frame at a time. Frame is the shared core: RunFrame calls it with no window,
 * and Run calls it with one, from a sleeping loop on the desktop or from the page's animation
 * frames in the browser. Input, pause notices and the drawing target are picked there according to
 * whether a window was given. Vsync ties the two halves together: Frame applies a changed setting
 * and keeps whether the display waits in _displayWaits, which the desktop Run reads afterwards to
 * decide how long to sleep.
 */
#include "engine/runtime/FrameLoop.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include "engine/audio/AudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/FatalError.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/Scene.h"
#include "engine/ui/InterfaceInput.h"

namespace Brindlewood::Engine {

// The scene is kept by reference, so it must outlive the loop.
FrameLoop::FrameLoop(Scene& scene)
    : _scene(scene),
      _interfaceInput(std::make_unique<InterfaceInput>()),
      _sceneRenderer(std::make_unique<SceneRenderer>()) {}

// Defined here because the header only forward-declares InterfaceInput and SceneRenderer, and
// unique_ptr needs the complete types to delete them.
FrameLoop::~FrameLoop() = default;

// Vsync takes precedence over the target rate. With vsync 0 and a target of 50 the period is 1/50
// = 0.02 s; with vsync 2 on a 60 Hz display that cannot be waited for it is 2/60, about 0.033 s.
double FrameLoop::FramePeriod(int vSyncCount, bool displayWaits, int targetFrameRate,
                              int displayRate) {
    if (vSyncCount <= 0) {
        return targetFrameRate > 0 ? 1.0 / static_cast<double>(targetFrameRate) : 0.0;
    }
    if (displayWaits) {
        return 0.0;
    }
    // Every vSyncCount-th refresh, as the display would have paced it.
    return static_cast<double>(vSyncCount) /
           static_cast<double>(displayRate > 0 ? displayRate : 60);
}

void FrameLoop::RunFrame(float deltaSeconds) {
    Frame(deltaSeconds, nullptr);
}

// Handlers are tried in order, so FatalError has to be caught and rethrown before the general
// ones, which would log it and carry on. With no step set there is nothing to call; calling an
// empty std::function would throw.
void FrameLoop::RunGameStep() {
    if (!_gameStep) {
        return;
    }
    const int64_t frame = _scene.services().time.frameCount();
    try {
        _gameStep();
    } catch (const FatalError&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("The game step failed in frame ") + std::to_string(frame) + ": " +
                   e.what());
    } catch (...) {
        Log::Error("The game step failed in frame " + std::to_string(frame) +
                   " with an unknown error.");
    }
}

// Acts only on a change, so calling it every windowed frame does not repeat the broadcast. The
// application's state is set first, ahead of the behaviours' hooks.
void FrameLoop::NoticePause(bool paused) {
    Application& application = _scene.services().application;
    if (paused != application.isPaused()) {
        application.SetPaused(paused);
        _scene.BroadcastApplicationPause(paused);
    }
}

void FrameLoop::Frame(float deltaSeconds, Window* window) {
    Time& time = _scene.services().time;
    time.BeginFrame(deltaSeconds);
    _scene.BeginFrame();

    Input& input = _scene.services().input;
    input.BeginFrame();
    // A window takes precedence: a script that was set is not delivered in windowed frames. The
    // script is given the time after BeginFrame, so it is asked for input up to the current frame.
    if (window != nullptr) {
        window->PumpEvents(input);
        NoticePause(window->inBackground());
    } else if (_script != nullptr) {
        _script->Deliver(input, time.timeAsDouble());
    }

    _scene.RunPendingStarts();

    const Screen& screen = _scene.services().screen;
    _interfaceInput->Process(
        _scene, input, {static_cast<float>(screen.width()), static_cast<float>(screen.height())});

    RunGameStep();

    _scene.UpdateBehaviours();
    const float dt = time.deltaTime();
    const float unscaled = time.unscaledDeltaTime();
    _scene.StepSequences(dt, unscaled);
    _scene.StepRepeatingCalls(dt);
    _scene.StepTweens(dt, unscaled);
    ParticleSystem::StepAll(_scene, dt);
    _scene.LateUpdateBehaviours();
    // Freed only after the last behaviour hooks of the frame and before drawing, so the renderer
    // works on the scene without them.
    _scene.FreeDestroyed();
    _scene.services().audio.mixer().ReadAhead();

    Renderer* target = _renderer;
    if (window != nullptr) {
        // A minimised window gives no target, so the frame is simulated and counted but not drawn.
        // The off-screen renderer is not used in its place.
        target = window->minimised() ? nullptr : &window->renderer();
        // _appliedVSync starts at -1, so a count of 0 or more differs on the first windowed frame
        // and is applied then; later frames call the renderer only when the count changes.
        if (time.vSyncCount() != _appliedVSync) {
            _appliedVSync = time.vSyncCount();
            _displayWaits = window->renderer().SetVSync(_appliedVSync > 0);
        }
    }
    if (target != nullptr) {
        _sceneRenderer->Draw(_scene, *target);
    }
    ++_framesRun;
}

#ifdef __EMSCRIPTEN__
// In the browser the page's animation frames pace the loop: each one runs one frame, and this
// call never returns (the game's objects stay alive while the page is open). An error that
// would end the desktop game is printed and stops the frames.
void FrameLoop::Run(Window& window) {
    struct BrowserLoop {
        FrameLoop* loop;
        Window* window;
        double previousMs;
        bool pausedBeforeHidden;
    };
    // Static because the callbacks below keep its address and use it after this function's stack
    // frame has been left. It is filled by assignment, since a static's initialiser would run just
    // once.
    static BrowserLoop state;
    state = {this, &window, -1.0, false};
    auto frame = [](void* arg) {
        auto& s = *static_cast<BrowserLoop*>(arg);
        if (s.window->closeRequested() ||
            s.loop->_scene.services().application.quitRequested()) {
            emscripten_cancel_main_loop();
            return;
        }
        const double now = emscripten_get_now();
        const int rate = s.loop->_scene.services().time.targetFrameRate();
        // A negative previousMs marks the first frame, which has nothing to measure from and
        // counts as one nominal frame: 1/60 s when no target rate is set.
        const float delta = s.previousMs < 0.0
                                ? 1.0f / static_cast<float>(rate > 0 ? rate : 60)
                                : static_cast<float>((now - s.previousMs) / 1000.0);
        s.previousMs = now;
        try {
            s.loop->Frame(delta, s.window);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            emscripten_cancel_main_loop();
            return;
        }
        // Turning vsync off asks the browser for timeouts; frames stay on animation frames.
        int mode = 0;
        int value = 0;
        // Asked after Frame, because that is where a changed vsync setting reaches the renderer.
        emscripten_get_main_loop_timing(&mode, &value);
        if (mode != EM_TIMING_RAF) {
            emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
        }
    };
    // A hidden page gets no frames: the pause is told the moment the tab is hidden, as a phone
    // that locks tells it, and the return the moment it shows again.
    emscripten_set_visibilitychange_callback(
        &state, EM_FALSE,
        [](int, const EmscriptenVisibilityChangeEvent* event, void* arg) -> EM_BOOL {
            auto& s = *static_cast<BrowserLoop*>(arg);
            if (event->hidden != 0) {
                // Remembered before NoticePause overwrites it, so showing the page again restores
                // the earlier state instead of always resuming.
                s.pausedBeforeHidden = s.loop->_scene.services().application.isPaused();
                s.loop->NoticePause(true);
            } else {
                // Paused already before (the page had lost focus): still paused.
                s.loop->NoticePause(s.pausedBeforeHidden);
            }
            return EM_FALSE;
        });
    // A rate of 0 asks for animation frames. The final 1 simulates an endless loop: control leaves
    // by a JavaScript exception, so nothing after this call runs, and the callbacks must be
    // registered before it.
    emscripten_set_main_loop_arg(frame, &state, 0, 1);
}
#else
void FrameLoop::Run(Window& window) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point previous{};
    bool first = true;
    while (!window.closeRequested() && !_scene.services().application.quitRequested()) {
        const Clock::time_point start = Clock::now();
        const int rate = _scene.services().time.targetFrameRate();
        float delta = 0.0f;
        if (first) {
            // No frame before this one: count it as one nominal frame.
            delta = 1.0f / static_cast<float>(rate > 0 ? rate : 60);
            first = false;
        } else {
            // Measured from start to start, so it includes the previous frame's work and its
            // sleep.
            delta = std::chrono::duration<float>(start - previous).count();
        }
        previous = start;
        Frame(delta, &window);

        // Read after Frame, so a vsync change made during the frame already counts here and
        // matches _displayWaits. The target rate was read before it, so a change to that paces
        // from the next frame on.
        const int vSyncCount = _scene.services().time.vSyncCount();
        const bool paceToDisplay = vSyncCount > 0 && !_displayWaits;
        const double period = FramePeriod(vSyncCount, _displayWaits, rate,
                                          paceToDisplay ? window.refreshRate() : 0);
        if (period > 0.0) {
            // Sleeping until a point counted from the frame's start takes the work out of the
            // wait: at a period of 20 ms, a frame that took 5 ms sleeps about 15. A frame that
            // overran does not sleep.
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(
                            std::chrono::duration<double>(period)));
        } else if (window.minimised()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));  // nothing waits for vsync
        }
    }
}
#endif

}  // namespace Brindlewood::Engine

#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Brindlewood::Engine {

class InterfaceInput;
class Renderer;
class Scene;
class SceneRenderer;
class ScriptedInput;
class Window;

// The frame: one pass of everything the engine does, in this order:
//
//   1. the frame clock moves on (Time::BeginFrame) and the input frame begins; the frame's
//      input arrives (window events in a windowed run, a script in a headless one);
//   2. pending Start calls;
//   3. interface touches (buttons fire their clicks);
//   4. the game step (an error it throws is logged and the loop goes on with the next frame);
//   5. the behaviours' Update;
//   6. sequences, repeating calls, tweens, particles;
//   7. the behaviours' LateUpdate; destroyed objects are freed; the sound that plays from files
//      is read ahead (AudioMixer::ReadAhead);
//   8. drawing, into the window or an off-screen renderer.
//
// A FatalError is the exception to the error rule: from the game step or from a behaviour's
// hook it is not logged but leaves RunFrame (or Run) at once, so the application can print
// it and end.
//
// The same loop runs windowed (Run: real time, frame pacing, window events) and headless
// (RunFrame: the caller chooses each delta; no display needed).
class FrameLoop {
public:
    explicit FrameLoop(Scene& scene);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;
    ~FrameLoop();

    Scene& scene() const { return _scene; }

    // The game's per-frame step.
    void SetGameStep(std::function<void()> step) { _gameStep = std::move(step); }
    // Where frames are drawn in headless runs (nullptr: not drawn). Run draws into its window.
    void SetRenderer(Renderer* renderer) { _renderer = renderer; }
    // Timed input delivered each headless frame (nullptr: none).
    void SetScriptedInput(ScriptedInput* script) { _script = script; }

    // One headless frame that follows `deltaSeconds` after the previous one.
    void RunFrame(float deltaSeconds);

    // Runs windowed frames until the window is closed or Application::Quit is called.
    // Paces frames to Time's target frame rate when vsync is off (sleeping, not spinning), and
    // to the display's rate over the vsync count when vsync is on but the window's back end
    // cannot wait for the display; while the window is minimised frames run but are not drawn.
    void Run(Window& window);

    // How long a windowed frame lasts at least, in seconds, when the loop sleeps out the rest
    // of it; 0 when the display paces the frames or nothing asks for a pace.
    static double FramePeriod(int vSyncCount, bool displayWaits, int targetFrameRate,
                              int displayRate);

    // Frames run so far by this loop.
    int64_t framesRun() const { return _framesRun; }

private:
    void Frame(float deltaSeconds, Window* window);
    void RunGameStep();
    // Tells the application and the scene's behaviours of a change between running and paused.
    void NoticePause(bool paused);

    Scene& _scene;
    std::function<void()> _gameStep;
    Renderer* _renderer = nullptr;
    ScriptedInput* _script = nullptr;
    std::unique_ptr<InterfaceInput> _interfaceInput;
    std::unique_ptr<SceneRenderer> _sceneRenderer;
    int _appliedVSync = -1;
    bool _displayWaits = false;  // presenting waits for the display's refresh
    int64_t _framesRun = 0;
};

}  // namespace Brindlewood::Engine

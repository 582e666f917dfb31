/*
 * Drives one frame of a scene in a fixed order: clock and input, due Starts, the game step,
 * Update, sequences, repeating calls, tweens, LateUpdate, and last the freeing of destroyed
 * objects.
 */
#include "engine/scene/FrameLoop.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/Scene.h"

namespace Brindlewood::Engine {

FrameLoop::FrameLoop(Scene& scene) : _scene(scene) {}

FrameLoop::~FrameLoop() = default;

void FrameLoop::RunFrame(float deltaSeconds) {
    Frame(deltaSeconds, nullptr);
}

void FrameLoop::Frame(float deltaSeconds, Window* window) {
    Time& time = Time::Shared();
    time.BeginFrame(deltaSeconds);
    _scene.BeginFrame();

    Input& input = Input::Shared();
    input.BeginFrame();
    if (window != nullptr) {
        PumpWindowEvents(*window);
    } else if (_script != nullptr) {
        _script->Deliver(input, time.timeAsDouble());
    }

    // Must come before UpdateBehaviours, which skips behaviours that have not started. One enabled
    // later in the frame waits for the next frame's call.
    _scene.RunPendingStarts();

    if (_gameStep) {
        // An exception from the step is logged with the frame number and goes no further, so the
        // behaviours still get their update.
        try {
            _gameStep();
        } catch (const std::exception& e) {
            Log::Error(std::string("The game step failed in frame ") +
                       std::to_string(time.frameCount()) + ": " + e.what());
        } catch (...) {
            Log::Error("The game step failed in frame " + std::to_string(time.frameCount()) +
                       " with an unknown error.");
        }
    }

    _scene.UpdateBehaviours();
    const float dt = time.deltaTime();
    const float unscaled = time.unscaledDeltaTime();
    _scene.StepSequences(dt, unscaled);
    _scene.StepRepeatingCalls(dt);
    _scene.StepTweens(dt, unscaled);
    _scene.LateUpdateBehaviours();
    // Last, because the loops above may still hold pointers to objects destroyed during this
    // frame.
    _scene.FreeDestroyed();
    ++_framesRun;
}

void FrameLoop::Run(Window& /*window*/) {}

void FrameLoop::PumpWindowEvents(Window& /*window*/) {}

}  // namespace Brindlewood::Engine

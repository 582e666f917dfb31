#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/SceneRenderer.h"
#include "engine/runtime/HeadlessServices.h"

namespace Brindlewood::Engine {
class AudioEngine;
class Camera;
class FrameLoop;
class Renderer;
class Scene;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {
class Contexts;
class GameController;
}  // namespace Brindlewood::Tessellon

namespace Brindlewood::Tessellon::Lab {

struct HeadlessOptions {
    std::filesystem::path resources;  // empty: the build's assets
    std::filesystem::path saveDir;    // empty: a fresh folder of its own, removed at the end
    uint64_t seed = 1;
    bool recordAudio = false;  // keep every mixed sample
    // 0: an ideal sound device, heard the moment it mixes. Otherwise the offline device acts as
    // a sound card with buffers of this many frames and deviceLatencyMs of output latency.
    int deviceBuffer = 0;
    double deviceLatencyMs = 0.0;
};

// The headless game a run's options ask for (the sound recorded only where they say so).
template <typename RunOptions>
HeadlessOptions HeadlessOptionsOf(const RunOptions& options) {
    HeadlessOptions headless;
    headless.resources = options.resources;
    headless.saveDir = options.saveDir;
    headless.seed = options.seed;
    if constexpr (requires { options.recordAudio; }) {
        headless.recordAudio = options.recordAudio;
    }
    headless.deviceBuffer = options.deviceBuffer;
    headless.deviceLatencyMs = options.deviceLatencyMs;
    return headless;
}

// The whole game without a window or a sound card: the real scene, views and pipeline, the
// offline audio device, scripted touches and frame deltas the caller chooses. Before each frame
// the device plays up to the frame's time: the ideal device mixes exactly that far, so the two
// clocks agree to the sample; a simulated sound card mixes whole buffers ahead as a real one
// does. The output starts at frame-clock 0: sample k of it is heard at k / 48000 s plus the
// device's latency. Each one has its own contexts and services (clock, input, store, sound, …):
// two in one process run independently.
class HeadlessGame {
public:
    explicit HeadlessGame(const HeadlessOptions& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // One frame ending `deltaSeconds` after the previous one.
    void RunFrame(double deltaSeconds);

    // The frame clock at the start of the current frame, and frames run so far.
    double time() const;
    float frameTime() const;
    int64_t frame() const;

    Contexts& contexts() const { return *_contexts; }
    Engine::Scene& scene() const { return *_scene; }
    Engine::Camera& camera() const;
    GameController& controller() const { return *_controller; }
    Engine::ScriptedInput& input() { return _input; }
    Engine::AudioEngine& audio() const { return *_audio; }
    // The engine's services of this game (its own clock, input, store, …).
    Engine::HeadlessServices& services() const { return *_services; }
    Engine::Renderer* renderer() const { return _renderer.get(); }
    // Interleaved stereo at 48 kHz from the start of the run (when recording).
    const std::vector<float>& recordedAudio() const { return _recorded; }
    int64_t mixedFrames() const { return _mixedFrames; }

    // Called right before and right after the game's per-frame step (benchmarks time it).
    void SetStepProbe(std::function<void()> before, std::function<void()> after) {
        _beforeStep = std::move(before);
        _afterStep = std::move(after);
    }

    // Window pixel over a point of the scene, for touches.
    Engine::Vector2 ScreenPointOf(Engine::Vector3 world) const;
    // Draws the current state into the off-screen picture (made on first use).
    void Draw();
    void SavePng(const std::filesystem::path& path);

private:
    void MixUpTo(double seconds);

    std::filesystem::path _ownSaveDir;
    bool _recordAudio;
    std::unique_ptr<Engine::HeadlessServices> _services;
    // The run's analytics go beside its saved data.
    Engine::AudioEngine* _audio = nullptr;
    std::unique_ptr<Engine::Scene> _scene;
    std::unique_ptr<Engine::FrameLoop> _loop;
    std::unique_ptr<Engine::Renderer> _renderer;
    Engine::SceneRenderer _sceneRenderer;
    Engine::ScriptedInput _input;
    // The game's own contexts.
    std::unique_ptr<Contexts> _contexts;
    GameController* _controller = nullptr;
    std::function<void()> _beforeStep;
    std::function<void()> _afterStep;
    std::vector<float> _recorded;
    std::vector<float> _mixBuffer;
    int64_t _mixedFrames = 0;
};

}  // namespace Brindlewood::Tessellon::Lab

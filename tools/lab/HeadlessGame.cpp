/*
 * Assembles services, contexts, scene, controller and frame loop into a game that advances when
 * the caller asks. The constructor builds them in order of dependence, and the destructor takes
 * them down in reverse. RunFrame first renders sound up to the frame's end, then lets the loop run
 * the frame, which calls the controller's step between the two optional probes. Drawing stands
 * apart from stepping: the off-screen renderer is made when a picture is first asked for.
 */
#include "tools/lab/HeadlessGame.h"

#include <unistd.h>
#include <cmath>
#include <span>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "game/assembly/GameController.h"
#include "game/entities/Contexts.h"
#include "game/scene/GameScene.h"
#include "tools/lab/RunFolder.h"

namespace Brindlewood::Tessellon::Lab {

HeadlessGame::HeadlessGame(const HeadlessOptions& options) : _recordAudio(options.recordAudio) {
    Engine::HeadlessServicesOptions services;
    services.resources = options.resources.empty()
                             ? std::filesystem::path(TESSELLON_LAB_ASSETS_DIR)
                             : options.resources;
    if (options.saveDir.empty()) {
        _ownSaveDir = RunFolder::Create();
        // Removed when the run ends: saves need not wait for the disk.
        services.saveFolder = _ownSaveDir;
        services.saveDurability = Engine::SaveDurability::Process;
    } else {
        std::filesystem::create_directories(options.saveDir);
        services.saveFolder = options.saveDir;
    }
    services.seed = options.seed;
    // Analytics events go beside the run's saved data.
    services.analyticsToFile = true;
    _services = std::make_unique<Engine::HeadlessServices>(services);
    // A phone: touches, several at once.
    Engine::Input& input = _services->input;
    input.BeginFrame();
    input.SetTouchSupported(true);
    input.SetMultiTouchEnabled(true);
    _contexts = std::make_unique<Contexts>();
    _audio = &_services->audio;
    if (options.deviceBuffer > 0) {
        // The option is in milliseconds, the device takes seconds: 20 becomes 0.02.
        _audio->offline()->ActAsSoundCard(options.deviceBuffer, options.deviceLatencyMs / 1000.0);
    }

    _scene = std::make_unique<Engine::Scene>(_services->services());
    _controller =
        &_scene->Load([&]() -> GameController& { return BuildGameScene(*_scene, *_contexts); });
    _loop = std::make_unique<Engine::FrameLoop>(*_scene);
    // The probes are looked up at each step, not captured here, so SetStepProbe works at any time
    // after construction. Capturing `this` ties the game to its address.
    _loop->SetGameStep([this] {
        if (_beforeStep) {
            _beforeStep();
        }
        _controller->Step();
        if (_afterStep) {
            _afterStep();
        }
    });
    // Taps are added as the run goes: an hour of play must not keep an hour of touches.
    _input.SetKeepDelivered(false);
    _loop->SetScriptedInput(&_input);
}

HeadlessGame::~HeadlessGame() {
    // The order is explicit because the members' own order would destroy the contexts before the
    // scene and loop that were built on them. The services go last, and the folder they save into
    // is removed after them.
    _loop.reset();
    _scene.reset();
    _contexts.reset();
    _services.reset();
    if (!_ownSaveDir.empty()) {
        RunFolder::Remove(_ownSaveDir);
    }
}

void HeadlessGame::MixUpTo(double seconds) {
    Engine::OfflineAudioDevice& device = *_audio->offline();
    const int64_t target = device.FramesDueAt(seconds);
    // Renders in pieces no larger than the device's buffer: 800 frames due with a 512-frame buffer
    // are mixed as 512, then 288. A target already reached renders nothing.
    while (_mixedFrames < target) {
        const int64_t frames = std::min<int64_t>(target - _mixedFrames, device.bufferFrames());
        _mixBuffer.resize(static_cast<size_t>(frames) * 2);
        device.Render(std::span<float>(_mixBuffer));
        if (_recordAudio) {
            _recorded.insert(_recorded.end(), _mixBuffer.begin(), _mixBuffer.end());
        }
        _mixedFrames += frames;
    }
}

void HeadlessGame::RunFrame(double deltaSeconds) {
    // Rounded to float once, so that the mixer and the frame loop work from the same delta and
    // don't drift apart by rounding.
    const auto delta = static_cast<float>(deltaSeconds);
    // The audio device has played up to the moment the frame begins.
    MixUpTo(_services->time.timeAsDouble() + static_cast<double>(delta));
    _loop->RunFrame(delta);
}

double HeadlessGame::time() const {
    return _services->time.timeAsDouble();
}

float HeadlessGame::frameTime() const {
    return _services->time.time();
}

int64_t HeadlessGame::frame() const {
    return _services->time.frameCount();
}

Engine::Camera& HeadlessGame::camera() const {
    return *_scene->mainCamera();
}

Engine::Vector2 HeadlessGame::ScreenPointOf(Engine::Vector3 world) const {
    const Engine::Vector3 p = camera().WorldToScreenPoint(world);
    return {p.x, p.y};
}

void HeadlessGame::Draw() {
    if (!_renderer) {
        _renderer = Engine::Renderer::CreateOffscreen(1080, 1920);
    }
    _sceneRenderer.Draw(*_scene, *_renderer);
}

void HeadlessGame::SavePng(const std::filesystem::path& path) {
    // Drawing first also makes sure the renderer exists.
    Draw();
    _renderer->SavePng(path);
}

}  // namespace Brindlewood::Tessellon::Lab

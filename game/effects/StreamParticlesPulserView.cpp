/*
 * Turns each count into a small camera move, in one or two steps. Pulse picks a camera, takes that
 * camera's next pattern from the table and starts a jolt, whose first move is made at once; Update
 * then carries unfinished jolts forward. The jolt slots are shared by both cameras, while each
 * camera keeps its own place in the table.
 */
#include "game/effects/StreamParticlesPulserView.h"

#include "engine/scene/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Tessellon {

// Each pattern must list its moves in rising order of time, because Advance stops at the first one
// not yet due. Patterns 4 and 9 step out and back within a count; the single moves cancel out only
// over the whole cycle.
const std::array<std::vector<StreamParticlesPulserView::StutterConfig>,
                 StreamParticlesPulserView::kPatternCount>
    StreamParticlesPulserView::StutterConfigs = {{
        {{{-1.0f, 0.0f}, 0.0f}},
        {{{0.0f, -1.0f}, 0.0f}},
        {{{-1.0f, 0.0f}, 0.0f}},
        {{{0.0f, -1.0f}, 0.0f}},
        {{{1.0f, 0.0f}, 0.0f}, {{-1.0f, 0.0f}, 0.5f}},
        {{{1.0f, 0.0f}, 0.0f}},
        {{{0.0f, 1.0f}, 0.0f}},
        {{{1.0f, 0.0f}, 0.0f}},
        {{{0.0f, 1.0f}, 0.0f}},
        {{{-1.0f, 0.0f}, 0.0f}, {{1.0f, 0.0f}, 0.5f}},
    }};

StreamParticlesPulserView::StreamParticlesPulserView(Fields fields)
    : _camera1(fields.camera1), _camera2(fields.camera2) {
    if (_camera1 == nullptr || _camera2 == nullptr) {
        throw Engine::SceneError("StreamParticlesPulserView: a camera is missing");
    }
}

void StreamParticlesPulserView::Pulse(float duration) {
    IncrementCurrentCameraIndex();
    if (_currentCameraIndex != 0) {
        StutterCamera2(duration);
    } else {
        StutterCamera1(duration);
    }
}

void StreamParticlesPulserView::IncrementCurrentCameraIndex() {
    // Starting from 0 this gives 1, 2, 0, 1 and so on, so the first two counts go to the second
    // camera.
    _currentCameraIndex = _currentCameraIndex > 1 ? 0 : _currentCameraIndex + 1;
}

void StreamParticlesPulserView::StutterCamera1(float duration) {
    const auto& configs = StutterConfigs[static_cast<size_t>(_stutterIndex1)];
    ++_stutterIndex1;
    Stutter(duration, *_camera1, configs);
    if (_stutterIndex1 >= kPatternCount) {
        _stutterIndex1 = 0;
    }
}

void StreamParticlesPulserView::StutterCamera2(float duration) {
    // This index starts at 3, so the two cameras do not begin on the same pattern.
    const auto& configs = StutterConfigs[static_cast<size_t>(_stutterIndex2)];
    ++_stutterIndex2;
    Stutter(duration, *_camera2, configs);
    if (_stutterIndex2 >= kPatternCount) {
        _stutterIndex2 = 0;
    }
}

void StreamParticlesPulserView::Stutter(float duration, Engine::SceneObject& cameraTransform,
                                        const std::vector<StutterConfig>& configs) {
    // Not stopping earlier jolts: an unfinished pattern still makes its return move. A jolt
    // lasts at most a count, so a few slots suffice; should they all be taken, the oldest
    // makes its remaining moves at once, so every camera still comes back where it began.
    Jolt* slot = nullptr;
    for (Jolt& jolt : _jolts) {
        if (jolt.configs == nullptr) {
            slot = &jolt;
            break;
        }
    }
    if (slot == nullptr) {
        slot = &_jolts[_oldestJolt];
        _oldestJolt = (_oldestJolt + 1) % _jolts.size();
        Finish(*slot);
    }
    *slot = Jolt{&cameraTransform, &configs, 0, duration, 0.0f,
                 scene().services().time.frameCount()};
    // Makes the moves due at time 0 now, since Update skips the starting frame. A one-move pattern
    // frees its slot here already.
    Advance(*slot);
}

void StreamParticlesPulserView::Update() {
    const float delta = scene().services().time.deltaTime();
    const int64_t frame = scene().services().time.frameCount();
    for (Jolt& jolt : _jolts) {
        // Timed like a sequence waiting frame by frame: the frame a jolt starts in is not
        // counted.
        if (jolt.configs == nullptr || frame == jolt.startFrame) {
            continue;
        }
        jolt.elapsed += delta;
        Advance(jolt);
    }
}

void StreamParticlesPulserView::Advance(Jolt& jolt) {
    const std::vector<StutterConfig>& configs = *jolt.configs;
    // With a duration of 0.8, a move at 0.5 is due once 0.4 has elapsed. The loop lets one long
    // frame make several moves, and a zero duration makes them all at once.
    while (jolt.next < configs.size() &&
           jolt.elapsed >= configs[jolt.next].NormalizedTime() * jolt.duration) {
        jolt.camera->Translate({configs[jolt.next].Translate(), 0.0f});
        ++jolt.next;
    }
    if (jolt.next >= configs.size()) {
        jolt.configs = nullptr;
    }
}

void StreamParticlesPulserView::Finish(Jolt& jolt) {
    if (jolt.configs == nullptr) {
        return;
    }
    // The table's latest time is 0.5, so at the full duration every remaining move is due.
    jolt.elapsed = jolt.duration;
    Advance(jolt);
    jolt.configs = nullptr;
}

}  // namespace Brindlewood::Tessellon

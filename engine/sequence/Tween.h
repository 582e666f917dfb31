#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/sequence/Ease.h"
#include "engine/sequence/TweenTargets.h"

namespace Brindlewood::Engine {

class Random;
class SceneObject;
class TweenRunner;

// A handle to a running tween. Settings are chained right after creation:
//
//     scene.tweens().Alpha(label, 0.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ... });
//
// A tween waits its delay, takes its start value from the target when it starts, and moves
// the target to the end value over its duration with its ease (kDefaultEase unless set).
// A tween created in a frame is first applied in that frame's tween step without counting
// that frame's delta; from the next frame on each frame's delta moves it on. The end value is
// set exactly in the frame it completes, then the completion callback runs.
// A handle of a tween that is over is harmless: everything on it does nothing.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Counts unscaled frame time instead of scaled.
    Tween& SetUnscaled(bool unscaled);
    Tween& OnComplete(std::function<void()> callback);
    // Ends the tween; with complete, the end value is set and the callback runs first.
    void Kill(bool complete = false);
    bool IsActive() const;
    // Delay plus duration, seconds.
    float totalDuration() const;

    bool operator==(const Tween&) const = default;

private:
    friend class TweenRunner;
    friend class TweenSequence;
    Tween(TweenRunner* runner, uint32_t slot, uint32_t generation)
        : _runner(runner), _slot(slot), _generation(generation) {}

    TweenRunner* _runner = nullptr;
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

// A timeline of tweens, intervals and callbacks run one after the other. Join runs a tween
// together with the previous step; the step ends with its longest member. Start values of a
// step's tweens are taken when that step begins. Tweens put into a sequence are run by it
// only. Killing the sequence kills its tweens.
class TweenSequence {
public:
    TweenSequence() = default;

    TweenSequence& Append(Tween tween);
    TweenSequence& Join(Tween tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& OnComplete(std::function<void()> callback);
    TweenSequence& SetDelay(float seconds);
    void Kill(bool complete = false);
    bool IsActive() const;
    Tween AsTween() const { return _tween; }

private:
    friend class TweenRunner;
    explicit TweenSequence(Tween tween) : _tween(tween) {}
    Tween _tween;
};

// Runs every tween of a scene. Tweens belong to an object (the target's object) and are
// killed, without their callbacks, when it is destroyed. Slots are reused: running tweens
// allocate nothing per frame.
class TweenRunner {
public:
    // Shakes draw their directions from `random`.
    explicit TweenRunner(Random& random) : _random(random) {}
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    Tween Alpha(IAlphaTarget& target, float to, float duration);
    Tween Color(IColorTarget& target, Engine::Color to, float duration);
    Tween Scale(ITransformTarget& object, Vector3 to, float duration);
    // World position.
    Tween Move(ITransformTarget& object, Vector3 to, float duration);
    Tween MoveLocal(ITransformTarget& object, Vector3 to, float duration);
    // Calls `setter` with a value going from `from` to `to`.
    Tween Float(SceneObject& owner, float from, float to, float duration,
                std::function<void(float)> setter);
    // Swings the scale out by `punch` and back to where it was. vibrato: swings beyond the
    // first (0: one swing out and back); elasticity 0..1: how far each backswing goes past
    // the start. The punch keeps its own shape; an ease set on it is not used.
    Tween PunchScale(ITransformTarget& object, Vector3 punch, float duration, int vibrato = 10,
                     float elasticity = 1.0f);
    // Shakes the local position in the plane around where it was, then puts it back.
    // strength: the largest offset; vibrato: shakes per second; randomness: 0..180 degrees of
    // change of direction between shakes; snapping rounds offsets to whole units; fadeOut
    // lowers the strength to 0 towards the end. Draws from the runner's random; no ease.
    Tween ShakePosition(ITransformTarget& object, float duration, float strength, int vibrato = 10,
                        float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
    TweenSequence NewSequence(SceneObject& owner);

    void KillOwnedBy(const SceneObject& owner);
    void KillAll();
    int activeCount() const;

    void BeginFrame() { ++_frame; }
    void Step(float deltaTime, float unscaledDeltaTime);

private:
    friend class Tween;
    friend class TweenSequence;

    Random& _random;

    enum class Kind {
        Alpha,
        Color,
        Scale,
        Move,
        MoveLocal,
        Float,
        Punch,
        Shake,
        Sequence,
        Interval,
        Callback
    };

    // Start and end values of any tween kind: a float, a Vector3 or a colour.
    struct Value {
        float x = 0.0f;
        float y = 0.0f;
        float z = 0.0f;
        float w = 0.0f;
    };

    struct Group {
        std::vector<Tween> members;  // intervals and callbacks are members of their own kind
        float duration = 0.0f;
    };

    struct Slot {
        Kind kind = Kind::Alpha;
        uint32_t generation = 1;
        bool inUse = false;
        bool nested = false;
        bool started = false;
        bool complete = false;
        bool unscaled = false;
        bool running = false;  // inside a callback of its own
        bool killRequested = false;
        int64_t createdInFrame = 0;
        const SceneObject* owner = nullptr;
        IAlphaTarget* alphaTarget = nullptr;
        IColorTarget* colorTarget = nullptr;
        ITransformTarget* object = nullptr;
        Ease ease = kDefaultEase;
        float delay = 0.0f;
        float duration = 0.0f;
        float elapsed = 0.0f;
        Value from{};
        Value to{};
        std::function<void(float)> setter;
        std::function<void()> onComplete;
        // Punch.
        int vibrato = 0;
        float elasticity = 0.0f;
        // Shake.
        float strength = 0.0f;
        float randomness = 0.0f;
        bool snapping = false;
        bool fadeOut = false;
        int shakeSegments = 0;
        int shakeSegment = -1;
        float shakeAngle = 0.0f;
        Vector3 shakeFrom{};
        Vector3 shakeTo{};
        // Sequence.
        std::vector<Group> groups;
        size_t group = 0;
        float groupElapsed = 0.0f;
        bool groupStarted = false;
    };

    uint32_t NewSlot(Kind kind, const SceneObject* owner, float duration);
    Slot* Find(const Tween& tween);
    const Slot* Find(const Tween& tween) const;
    Tween HandleOf(uint32_t index) { return Tween(this, index, _slots[index].generation); }
    // Moves a tween on by dt; true when it completed (now or before).
    bool Advance(uint32_t index, float dt);
    void Apply(Slot& slot, float progress);
    void CaptureStart(Slot& slot);
    void Complete(uint32_t index);
    void KillSlot(uint32_t index, bool complete);
    void Release(uint32_t index);
    float TotalDuration(const Slot& slot) const;
    void Guard(const char* what, const std::function<void()>& call);

    std::deque<Slot> _slots;
    std::vector<uint32_t> _free;
    int64_t _frame = 0;
};

}  // namespace Brindlewood::Engine

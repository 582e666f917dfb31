#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/sequence/RepeatingCalls.h"
#include "engine/sequence/Sequence.h"

namespace Brindlewood::Engine {

class Scene;
class SceneObject;

// A piece of behaviour attached to a scene object. The scene calls its hooks in this order:
//
//   Awake      once, when the object is first active in the hierarchy (for the objects of a
//              scene load or a template, after the whole tree has been built: every Awake of
//              a load runs before any Start);
//   OnEnable   each time it becomes active and enabled (right after Awake the first time);
//   Start      once, at the start of the first frame in which it is active and enabled,
//              before its first Update;
//   Update     every frame while active and enabled; LateUpdate after the frame's sequences,
//              tweens and particles;
//   OnDisable  when it stops being active and enabled (the object or a parent deactivated,
//              the behaviour disabled, or destroyed);
//   OnDestroy  when its object is destroyed, if Awake was called.
//
// object() and scene() are available from Awake on (not in the constructor). Sequences stop
// when the object becomes inactive in the hierarchy or is destroyed; disabling only the
// behaviour leaves them running. Repeating calls end when the object is destroyed.
class Behaviour {
public:
    Behaviour() = default;
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;
    virtual ~Behaviour() = default;

    SceneObject& object() const { return *_object; }
    Scene& scene() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // OnEnable has been called and OnDisable not since: the object is active in the hierarchy
    // and the behaviour is enabled.
    bool isActiveAndEnabled() const { return _live; }
    bool hasStarted() const { return _started; }
    bool isDestroyed() const { return _destroyed; }

    // Runs the sequence at once up to its first wait. Refused with an error in the log (and an
    // invalid handle) when the object is inactive in the hierarchy or destroyed.
    SequenceHandle StartSequence(Sequence sequence);
    void StopSequence(SequenceHandle handle);
    void StopAllSequences();
    bool IsSequenceRunning(SequenceHandle handle) const;

    // Calls `call` once after `delay` seconds (0 or less: at once).
    CallHandle Invoke(std::function<void()> call, float delay);
    // Calls `call` after `delay` seconds (0 or less: at once) and then every `interval`.
    CallHandle InvokeRepeating(std::function<void()> call, float delay, float interval);
    void CancelInvoke(CallHandle handle);
    void CancelInvoke();
    bool IsInvoking() const;

    // The class name, for log lines ("TileView").
    std::string typeName() const;

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application went to the background (true) or came back (false). Told to every
    // behaviour that is active and enabled.
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;
    bool _started = false;
    bool _startQueued = false;
    bool _awaitingLoad = false;
    bool _destroyed = false;
};

}  // namespace Brindlewood::Engine

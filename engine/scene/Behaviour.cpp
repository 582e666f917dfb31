/*
 * Gives a behaviour its access to the scene's sequences and delayed calls. Work is registered with
 * the scene's schedulers under this behaviour's address, which is how the stop-all and cancel-all
 * calls later find it. Most methods check for an owning object first and do nothing without one.
 */
#include "engine/scene/Behaviour.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

// Needs an owning object: _object is not checked here, so callers test it first.
Scene& Behaviour::scene() const {
    return _object->scene();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled == _enabled || _destroyed) {
        return;
    }
    _enabled = enabled;
    // Before the behaviour has an object only the flag is kept; with one, the scene is told of the
    // change straight away.
    if (_object != nullptr) {
        _object->scene().Reconcile(*this);
    }
}

SequenceHandle Behaviour::StartSequence(Sequence sequence) {
    // Stricter than Invoke, which accepts an inactive object. A refusal is logged and gives an
    // empty handle; the message copes with a missing object by naming it "?".
    if (_object == nullptr || _destroyed || _object->isDestroyed() ||
        !_object->activeInHierarchy()) {
        Log::Error("Cannot start a sequence of " + typeName() + " on \"" +
                   (_object ? _object->name() : std::string("?")) +
                   "\": the object is inactive or destroyed.");
        return {};
    }
    return scene().sequences().Start(std::move(sequence), this, &_object->name());
}

void Behaviour::StopSequence(SequenceHandle handle) {
    if (_object != nullptr) {
        scene().sequences().Stop(handle);
    }
}

void Behaviour::StopAllSequences() {
    if (_object != nullptr) {
        scene().sequences().StopAll(this);
    }
}

bool Behaviour::IsSequenceRunning(SequenceHandle handle) const {
    return _object != nullptr && scene().sequences().IsRunning(handle);
}

CallHandle Behaviour::Invoke(std::function<void()> call, float delay) {
    if (_object == nullptr || _destroyed) {
        return {};
    }
    // The interval of 0 marks a call that does not repeat.
    return scene().repeatingCalls().Schedule(std::move(call), delay, 0.0f, this, &_object->name());
}

CallHandle Behaviour::InvokeRepeating(std::function<void()> call, float delay, float interval) {
    if (_object == nullptr || _destroyed) {
        return {};
    }
    // The error is only reported; the call is still scheduled and its handle returned.
    if (interval <= 0.0f) {
        Log::Error("InvokeRepeating of " + typeName() + " on \"" + _object->name() +
                   "\" needs an interval above 0; the call is made once.");
    }
    return scene().repeatingCalls().Schedule(std::move(call), delay, interval, this,
                                             &_object->name());
}

void Behaviour::CancelInvoke(CallHandle handle) {
    if (_object != nullptr) {
        scene().repeatingCalls().Cancel(handle);
    }
}

void Behaviour::CancelInvoke() {
    if (_object != nullptr) {
        scene().repeatingCalls().CancelAll(this);
    }
}

bool Behaviour::IsInvoking() const {
    return _object != nullptr && scene().repeatingCalls().IsScheduled(this);
}

// typeid on *this gives the class of the actual object, so a derived behaviour is named by its own
// type. Text up to the last "::" is dropped: "Game::Ui::Panel" becomes "Panel". If demangling
// fails, the raw name is used.
std::string Behaviour::typeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it has to be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace Brindlewood::Engine

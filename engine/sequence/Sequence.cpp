/*
 * Lets one coroutine run as a step of another and passes waits on to the runner. Awaiting a
 * sequence switches straight into it, and its end switches straight back to the awaiting one. Each
 * wait goes to the runner and slot noted in the promise, together with the coroutine that has to
 * be resumed.
 */
#include "engine/sequence/Sequence.h"

#include "engine/sequence/SequenceRunner.h"

namespace Brindlewood::Engine {

Coro::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle finished) noexcept {
    if (auto continuation = finished.promise().continuation) {
        return continuation;
    }
    // A top-level sequence stays suspended at its end; its runner sees it is done.
    return Coro::noop_coroutine();
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

Sequence::~Sequence() {
    if (_handle) {
        _handle.destroy();
    }
}

Coro::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
    promise_type& step = _handle.promise();
    // The step shares its awaiter's slot, so a wait inside it, however deeply nested, suspends the
    // whole started sequence.
    step.runner = awaiting.promise().runner;
    step.slot = awaiting.promise().slot;
    step.continuation = awaiting;
    return _handle;
}

void Sequence::await_resume() const {
    // The step's error surfaces at the co_await, where the awaiting sequence can catch it or end
    // with it too.
    if (_handle && _handle.promise().error) {
        std::rethrow_exception(_handle.promise().error);
    }
}

void NextFrame::await_suspend(Sequence::Handle awaiting) const {
    auto& promise = awaiting.promise();
    promise.runner->WaitFrame(promise.slot, awaiting);
}

void WaitForSeconds::await_suspend(Sequence::Handle awaiting) const {
    auto& promise = awaiting.promise();
    promise.runner->WaitSeconds(promise.slot, awaiting, seconds, false);
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle awaiting) const {
    auto& promise = awaiting.promise();
    promise.runner->WaitSeconds(promise.slot, awaiting, seconds, true);
}

void WaitUntil::await_suspend(Sequence::Handle awaiting) const {
    auto& promise = awaiting.promise();
    promise.runner->WaitCondition(promise.slot, awaiting, condition);
}

}  // namespace Brindlewood::Engine

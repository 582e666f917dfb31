#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/sequence/Coroutine.h"

namespace Brindlewood::Engine {

class SequenceRunner;

// A timed sequence of steps that runs across frames: a C++20 coroutine. A behaviour starts one
// with StartSequence; it runs at once up to its first co_await and is then resumed by the frame
// loop once per frame, after the behaviours' per-frame steps, whenever what it waits for is due:
//
//     Sequence Blink() {
//         Show();
//         co_await WaitForSeconds(0.25f);
//         Hide();
//     }
//
// A wait started in a frame is first counted in the next one: co_await NextFrame() resumes in
// the next frame, WaitForSeconds(s) in the first frame by which the frame deltas counted since
// add up to s (scaled frame time). A sequence may co_await another Sequence, which then runs as
// a step of it. An error escaping a sequence ends it and is written to the log.
class Sequence {
public:
    struct promise_type;
    using Handle = Coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        Coro::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceRunner* runner = nullptr;
        uint32_t slot = 0;
        // The sequence that awaits this one, if it runs as a step of another.
        Coro::coroutine_handle<> continuation;
        std::exception_ptr error;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        Coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Sequence() = default;
    Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    bool valid() const { return static_cast<bool>(_handle); }
    // Hands the coroutine over (to the runner).
    Handle Release() { return std::exchange(_handle, {}); }

    // Awaiting a sequence runs it, as a step of the awaiting one, until it ends.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    Coro::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const;

private:
    explicit Sequence(Handle handle) : _handle(handle) {}
    Handle _handle;
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle awaiting) const;
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled frame time have been counted, starting with the next frame.
// A value object: a view may keep one and await it again and again.
struct WaitForSeconds {
    float seconds = 0.0f;

    constexpr WaitForSeconds() = default;
    constexpr explicit WaitForSeconds(float s) : seconds(s) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle awaiting) const;
    void await_resume() const noexcept {}
};

// Like WaitForSeconds, counting unscaled frame time.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;

    constexpr WaitForSecondsRealtime() = default;
    constexpr explicit WaitForSecondsRealtime(float s) : seconds(s) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle awaiting) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame (from the next one on) in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;

    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle awaiting) const;
    void await_resume() const noexcept {}
};

// Names a started sequence. A handle of a sequence that ended is harmless: stopping it does
// nothing and IsRunning is false.
struct SequenceHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    bool operator==(const SequenceHandle&) const = default;
};

}  // namespace Brindlewood::Engine

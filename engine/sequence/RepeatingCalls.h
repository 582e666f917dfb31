#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Brindlewood::Engine {

// Names a scheduled call. A handle of a call that is over is harmless.
struct CallHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;

    bool valid() const { return generation != 0; }
    bool operator==(const CallHandle&) const = default;
};

// Calls a function after a delay, once or again every interval, counted in scaled frame time
// like the waits of sequences (from the frame after the one in which it was scheduled). A
// delay of 0 or less makes the first call at once, inside Schedule. When a frame is longer
// than the interval the missed calls are made in that frame, in order (at most 100 per frame,
// so a very small interval cannot stall the game). Calls keep running while their owner's
// object is inactive; they end with Cancel or when their owner is destroyed.
class RepeatingCalls {
public:
    static constexpr int kMaxCallsPerFrame = 100;

    RepeatingCalls() = default;
    RepeatingCalls(const RepeatingCalls&) = delete;
    RepeatingCalls& operator=(const RepeatingCalls&) = delete;

    // interval <= 0: a single call. `label` (may be null) names the owner in error messages
    // and must live as long as the call.
    CallHandle Schedule(std::function<void()> call, float delay, float interval, const void* owner,
                        const std::string* label = nullptr);
    void Cancel(CallHandle handle);
    void CancelAll(const void* owner);
    void CancelEverything();
    bool IsScheduled(CallHandle handle) const;
    bool IsScheduled(const void* owner) const;
    int scheduledCount() const;

    void BeginFrame() { ++_frame; }
    void Step(float deltaTime);

private:
    struct Slot {
        std::function<void()> call;
        const void* owner = nullptr;
        const std::string* label = nullptr;
        double untilNext = 0.0;
        double interval = 0.0;
        int64_t scheduledInFrame = 0;
        uint32_t generation = 1;
        bool inUse = false;
        bool invoking = false;
        bool cancelRequested = false;
    };

    // Runs the call of slot `index`; false when the call cancelled itself or failed.
    bool Invoke(uint32_t index);
    // Frees the slot, or marks it when its call is running (freed when the call returns).
    void Cancel(uint32_t index);
    void Release(uint32_t index);

    // A deque keeps each call where it is while it runs, even when it schedules others.
    std::deque<Slot> _slots;
    std::vector<uint32_t> _free;
    int64_t _frame = 0;
};

}  // namespace Brindlewood::Engine

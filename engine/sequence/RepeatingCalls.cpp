/*
 * Runs delayed and repeating callbacks from reusable slots. Schedule fills a slot and hands out
 * its index with a generation; Step counts the slots down and calls those that are due through
 * Invoke. A slot ends in Release, which changes the generation so that old handles no longer
 * match. Callbacks may cancel calls, their own included, while they run.
 */
#include "engine/sequence/RepeatingCalls.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/sequence/SlotList.h"

namespace Brindlewood::Engine {

namespace {

// Deltas that should add up to the delay can miss it by a rounding, which would make the call a
// frame late.
constexpr double kTolerance = 1e-6;

}  // namespace

// With no delay the call runs before the handle is returned, so the handle may already be out of
// date when the caller gets it. An empty call takes no slot.
CallHandle RepeatingCalls::Schedule(std::function<void()> call, float delay, float interval,
                                    const void* owner, const std::string* label) {
    if (!call) {
        return {};
    }
    const uint32_t index = TakeSlot(_slots, _free);
    Slot& slot = _slots[index];
    slot.call = std::move(call);
    slot.owner = owner;
    slot.label = label;
    // An interval of 0 marks a single call, released after it has run.
    slot.interval = interval > 0.0f ? interval : 0.0;
    slot.untilNext = delay;
    // Step skips a slot filled in the current frame, so the delay starts counting in a later one,
    // even for calls scheduled during Step.
    slot.scheduledInFrame = _frame;
    slot.inUse = true;
    CallHandle handle{index, slot.generation};
    if (delay <= 0.0f) {
        // On false, Invoke has already released the slot; releasing it again would put its index
        // in the free list twice.
        if (Invoke(index)) {
            Slot& after = _slots[index];
            if (after.interval > 0.0) {
                after.untilNext = after.interval;
            } else {
                Release(index);
            }
        }
    }
    return handle;
}

void RepeatingCalls::Cancel(CallHandle handle) {
    if (handle.slot < _slots.size() && _slots[handle.slot].inUse &&
        _slots[handle.slot].generation == handle.generation) {
        Cancel(handle.slot);
    }
}

void RepeatingCalls::Cancel(uint32_t index) {
    Slot& slot = _slots[index];
    // Releasing now would destroy the function while it is executing, so Invoke does it once the
    // call returns.
    if (slot.invoking) {
        slot.cancelRequested = true;
    } else {
        Release(index);
    }
}

void RepeatingCalls::CancelAll(const void* owner) {
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        // Released slots have a null owner; without the inUse test, a null owner would match them
        // too.
        if (_slots[i].inUse && _slots[i].owner == owner) {
            Cancel(i);
        }
    }
}

void RepeatingCalls::CancelEverything() {
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i].inUse) {
            Cancel(i);
        }
    }
}

bool RepeatingCalls::IsScheduled(CallHandle handle) const {
    return handle.slot < _slots.size() && _slots[handle.slot].inUse &&
           !_slots[handle.slot].cancelRequested &&
           _slots[handle.slot].generation == handle.generation;
}

bool RepeatingCalls::IsScheduled(const void* owner) const {
    for (const Slot& slot : _slots) {
        // A call cancelled while running still holds its slot but no longer counts as scheduled.
        if (slot.inUse && !slot.cancelRequested && slot.owner == owner) {
            return true;
        }
    }
    return false;
}

int RepeatingCalls::scheduledCount() const {
    int count = 0;
    for (const Slot& slot : _slots) {
        count += slot.inUse && !slot.cancelRequested ? 1 : 0;
    }
    return count;
}

void RepeatingCalls::Step(float deltaTime) {
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i].inUse || _slots[i].scheduledInFrame >= _frame) {
            continue;
        }
        const uint32_t generation = _slots[i].generation;
        _slots[i].untilNext -= static_cast<double>(deltaTime);
        for (int calls = 0; calls < kMaxCallsPerFrame; ++calls) {
            Slot& slot = _slots[i];
            if (!slot.inUse || slot.generation != generation || slot.untilNext > kTolerance) {
                break;
            }
            if (!Invoke(i)) {
                break;
            }
            Slot& after = _slots[i];
            if (!after.inUse || after.generation != generation) {
                break;
            }
            if (after.interval <= 0.0) {
                Release(i);
                break;
            }
            // Adding the interval keeps the lateness. With interval 0.1 and 0.1 left, a delta of
            // 0.25 leaves -0.15, then -0.05, then 0.05: two calls, if the limit allows them.
            after.untilNext += after.interval;
            // Still overdue after the last allowed call: the missed calls are dropped and a full
            // interval starts, so the backlog cannot grow from frame to frame.
            if (calls + 1 == kMaxCallsPerFrame && after.untilNext <= kTolerance) {
                after.untilNext = after.interval;  // give up catching up
            }
        }
    }
}

// True means the slot still holds its call and the caller must set the next time or release it.
bool RepeatingCalls::Invoke(uint32_t index) {
    Slot& slot = _slots[index];
    slot.invoking = true;
    bool ok = true;
    try {
        slot.call();
    } catch (const std::exception& e) {
        Log::Error("A repeating call of " +
                   (slot.label ? "\"" + *slot.label + "\"" : std::string("an owner")) +
                   " failed and was cancelled: " + e.what());
        ok = false;
    }
    slot.invoking = false;
    if (!ok || slot.cancelRequested) {
        Release(index);
        return false;
    }
    return true;
}

void RepeatingCalls::Release(uint32_t index) {
    Slot& slot = _slots[index];
    slot.call = nullptr;
    slot.owner = nullptr;
    slot.label = nullptr;
    slot.inUse = false;
    slot.invoking = false;
    slot.cancelRequested = false;
    // The wrap goes to 1, so a released slot never gets generation 0.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    _free.push_back(index);
}

}  // namespace Brindlewood::Engine

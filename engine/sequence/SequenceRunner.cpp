/*
 * Keeps each started sequence in a reusable slot and drives it from wait to wait. Resuming a
 * sequence runs it until a wait stores its kind and the coroutine to continue, the leaf, in the
 * slot; Step later decides when that wait is over. The root is the outermost coroutine: it tells
 * whether the sequence has ended, and destroying it ends everything below it. BeginFrame has to
 * come before each Step, because a wait is counted only in a frame later than the one it began in.
 * Code run from here may start or stop sequences, so slots are looked up again afterwards.
 */
#include "engine/sequence/SequenceRunner.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/sequence/SlotList.h"

namespace Brindlewood::Engine {

namespace {

// Waits are counted in double; a wait whose remainder is within a microsecond of zero is
// over, so that 0.5 s counted in five frames of 0.1 s ends in the fifth frame.
constexpr double kWaitTolerance = 1e-6;

std::string Describe(const std::string* label) {
    return label != nullptr ? "\"" + *label + "\"" : std::string("a sequence owner");
}

}  // namespace

SequenceRunner::~SequenceRunner() {
    StopEverything();
}

SequenceHandle SequenceRunner::Start(Sequence sequence, const void* owner,
                                     const std::string* label) {
    if (!sequence.valid()) {
        return {};
    }
    const uint32_t index = TakeSlot(_slots, _free);
    Slot& slot = _slots[index];
    slot.root = sequence.Release();
    slot.leaf = slot.root;
    slot.owner = owner;
    slot.label = label;
    slot.inUse = true;
    slot.running = false;
    slot.stopRequested = false;
    slot.wait = WaitKind::None;
    slot.root.promise().runner = this;
    slot.root.promise().slot = index;
    // The handle is made before the first run. A sequence that ends without waiting frees its slot
    // inside Resume, so the caller then gets a handle that is already out of date. The slot
    // reference is not used after Resume, since a nested Start can move the vector.
    SequenceHandle handle{index, slot.generation};
    Resume(index);
    return handle;
}

void SequenceRunner::Stop(SequenceHandle handle) {
    if (handle.slot >= _slots.size()) {
        return;
    }
    Slot& slot = _slots[handle.slot];
    if (!slot.inUse || slot.generation != handle.generation) {
        return;
    }
    if (slot.running) {
        // A coroutine cannot be destroyed while it is executing, so the stop is only noted; Resume
        // or Step releases the slot once control is back.
        slot.stopRequested = true;
        return;
    }
    Release(handle.slot);
}

void SequenceRunner::StopAll(const void* owner) {
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        if (!slot.inUse || slot.owner != owner) {
            continue;
        }
        if (slot.running) {
            slot.stopRequested = true;
        } else {
            Release(i);
        }
    }
}

void SequenceRunner::StopEverything() {
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i].inUse) {
            continue;
        }
        if (_slots[i].running) {
            _slots[i].stopRequested = true;
        } else {
            Release(i);
        }
    }
}

bool SequenceRunner::IsRunning(SequenceHandle handle) const {
    if (handle.slot >= _slots.size()) {
        return false;
    }
    const Slot& slot = _slots[handle.slot];
    // A sequence marked for stopping already counts as ended, even while its code is still on the
    // call stack.
    return slot.inUse && slot.generation == handle.generation && !slot.stopRequested;
}

int SequenceRunner::runningCount() const {
    int count = 0;
    for (const Slot& slot : _slots) {
        count += slot.inUse && !slot.stopRequested ? 1 : 0;
    }
    return count;
}

int SequenceRunner::runningCount(const void* owner) const {
    int count = 0;
    for (const Slot& slot : _slots) {
        count += slot.inUse && !slot.stopRequested && slot.owner == owner ? 1 : 0;
    }
    return count;
}

void SequenceRunner::Step(float deltaTime, float unscaledDeltaTime) {
    // Slots added while stepping were suspended in this frame and are skipped below.
    for (uint32_t i = 0; i < _slots.size(); ++i) {
        Slot& slot = _slots[i];
        // Skipping what was suspended in this frame keeps a wait from being charged for time that
        // passed before it began.
        if (!slot.inUse || slot.running || slot.stopRequested || slot.suspendedInFrame >= _frame) {
            continue;
        }
        bool due = false;
        switch (slot.wait) {
            // Without a registered wait the sequence simply continues in the next frame.
            case WaitKind::None:
            case WaitKind::Frame:
                due = true;
                break;
            case WaitKind::Seconds:
                // A wait of 0.25 s in frames of 0.1 s leaves 0.15, 0.05 and then -0.05, so it ends
                // in the third frame. The surplus 0.05 s is not carried into the next wait.
                slot.remaining -= static_cast<double>(deltaTime);
                due = slot.remaining <= kWaitTolerance;
                break;
            case WaitKind::SecondsRealtime:
                slot.remaining -= static_cast<double>(unscaledDeltaTime);
                due = slot.remaining <= kWaitTolerance;
                break;
            case WaitKind::Condition: {
                // The condition may start or stop sequences: keep no reference across it.
                std::function<bool()> condition = std::move(slot.condition);
                // Marked as running, the slot cannot be released by a stop that comes from the
                // condition itself; that stop is carried out below.
                slot.running = true;
                try {
                    due = condition();
                } catch (const std::exception& e) {
                    Log::Error("The wait condition of a sequence of " + Describe(_slots[i].label) +
                               " failed: " + e.what());
                    _slots[i].running = false;
                    // A condition that throws ends the sequence where it waits: its code is not
                    // resumed, only its locals are destroyed.
                    Release(i);
                    continue;
                }
                Slot& after = _slots[i];
                after.running = false;
                if (after.stopRequested) {
                    Release(i);
                    continue;
                }
                // A condition that does not hold yet goes back into the slot for the next frame;
                // one that holds is dropped.
                if (!due) {
                    after.condition = std::move(condition);
                }
                break;
            }
        }
        if (due) {
            Resume(i);
        }
    }
}

void SequenceRunner::WaitFrame(uint32_t slot, Sequence::Handle leaf) {
    Slot& s = _slots[slot];
    s.leaf = leaf;
    s.wait = WaitKind::Frame;
}

void SequenceRunner::WaitSeconds(uint32_t slot, Sequence::Handle leaf, double seconds,
                                 bool unscaled) {
    Slot& s = _slots[slot];
    s.leaf = leaf;
    s.wait = unscaled ? WaitKind::SecondsRealtime : WaitKind::Seconds;
    s.remaining = seconds;
}

void SequenceRunner::WaitCondition(uint32_t slot, Sequence::Handle leaf,
                                   std::function<bool()> condition) {
    Slot& s = _slots[slot];
    s.leaf = leaf;
    s.wait = WaitKind::Condition;
    s.condition = std::move(condition);
}

void SequenceRunner::Resume(uint32_t index) {
    Sequence::Handle leaf;
    {
        Slot& slot = _slots[index];
        slot.running = true;
        // Cleared before resuming, so that the wait found afterwards is one registered during this
        // run.
        slot.wait = WaitKind::None;
        leaf = slot.leaf;
    }
    leaf.resume();
    // The sequence may have started others: the slot vector may have moved.
    Slot& slot = _slots[index];
    slot.running = false;
    slot.suspendedInFrame = _frame;
    // A stop is handled before the end is looked at, so an error of a stopped sequence is not
    // logged.
    if (slot.stopRequested) {
        Release(index);
        return;
    }
    // The root is asked rather than the leaf, because the leaf may be a step that ended and was
    // destroyed during this run.
    if (slot.root.done()) {
        Finish(index);
    }
}

void SequenceRunner::Finish(uint32_t index) {
    Slot& slot = _slots[index];
    if (std::exception_ptr error = slot.root.promise().error) {
        try {
            // Rethrowing is the way to reach the message held in an exception_ptr.
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            Log::Error("A sequence of " + Describe(slot.label) +
                       " ended with an error: " + e.what());
        } catch (...) {
            Log::Error("A sequence of " + Describe(slot.label) + " ended with an unknown error.");
        }
    }
    Release(index);
}

void SequenceRunner::Release(uint32_t index) {
    Sequence::Handle root;
    {
        Slot& slot = _slots[index];
        root = slot.root;
        // The slot is emptied and put on the free list before the coroutine is destroyed, so
        // destructors that start or stop sequences find it in a consistent state and may even
        // reuse it.
        slot.root = {};
        slot.leaf = {};
        slot.owner = nullptr;
        slot.label = nullptr;
        slot.inUse = false;
        slot.running = false;
        slot.stopRequested = false;
        slot.wait = WaitKind::None;
        slot.condition = nullptr;
        // The new generation makes old handles stale. It skips 0, which marks an invalid handle.
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        _free.push_back(index);
    }
    // Destroying the frame runs the destructors of its locals, which may stop other sequences.
    if (root) {
        root.destroy();
    }
}

}  // namespace Brindlewood::Engine

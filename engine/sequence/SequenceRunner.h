#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/sequence/Sequence.h"

namespace Brindlewood::Engine {

// Runs the scene's sequences: starts them, resumes the ones whose wait is due once per frame,
// stops them by handle or by owner. Slots are reused, so a frame of steady waiting allocates
// nothing. Stopping a sequence while it runs (it stops itself, or its owner is destroyed from
// inside it) takes effect as soon as it next suspends.
class SequenceRunner {
public:
    SequenceRunner() = default;
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;
    ~SequenceRunner();

    // Runs the sequence at once up to its first wait. `label` (may be null) names the owner in
    // error messages and must live as long as the sequence.
    SequenceHandle Start(Sequence sequence, const void* owner, const std::string* label = nullptr);
    void Stop(SequenceHandle handle);
    void StopAll(const void* owner);
    void StopEverything();
    bool IsRunning(SequenceHandle handle) const;
    int runningCount() const;
    int runningCount(const void* owner) const;

    // A new frame begins: what suspended before now is due for counting.
    void BeginFrame() { ++_frame; }
    // Counts the frame's time and resumes every sequence whose wait is over.
    void Step(float deltaTime, float unscaledDeltaTime);

    // Used by the awaitables of Sequence.h.
    void WaitFrame(uint32_t slot, Sequence::Handle leaf);
    void WaitSeconds(uint32_t slot, Sequence::Handle leaf, double seconds, bool unscaled);
    void WaitCondition(uint32_t slot, Sequence::Handle leaf, std::function<bool()> condition);

private:
    enum class WaitKind { None, Frame, Seconds, SecondsRealtime, Condition };

    struct Slot {
        Sequence::Handle root;
        Sequence::Handle leaf;
        const void* owner = nullptr;
        const std::string* label = nullptr;
        uint32_t generation = 1;
        bool inUse = false;
        bool running = false;
        bool stopRequested = false;
        WaitKind wait = WaitKind::None;
        double remaining = 0.0;
        std::function<bool()> condition;
        int64_t suspendedInFrame = 0;
    };

    void Resume(uint32_t index);
    void Finish(uint32_t index);
    void Release(uint32_t index);

    std::vector<Slot> _slots;
    std::vector<uint32_t> _free;
    int64_t _frame = 0;
};

}  // namespace Brindlewood::Engine

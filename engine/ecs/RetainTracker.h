#pragma once

#include <memory>
#include <vector>

namespace Brindlewood::Engine {

class Entity;

// Counts who keeps an entity alive after it was destroyed. Each context chooses the tracker
// its entities use.
class IRetainTracker {
public:
    virtual ~IRetainTracker() = default;
    virtual int retainCount() const = 0;
    // Both throw EcsError on misuse; `entity` is only used for the message.
    virtual void Retain(const Entity& entity, const void* owner) = 0;
    virtual void Release(const Entity& entity, const void* owner) = 0;
    virtual bool IsRetainedBy(const void* owner) const = 0;
    virtual void Reset() = 0;
};

// Records the set of owners: retaining twice by one owner, or releasing by an owner that does
// not retain the entity, is an error. Owner lists keep their capacity across recycling, so a
// steady state of retains and releases allocates nothing.
class SafeRetainTracker final : public IRetainTracker {
public:
    // Room for the collectors and systems that hold an entity at once in a busy frame.
    SafeRetainTracker() { _owners.reserve(16); }
    int retainCount() const override { return static_cast<int>(_owners.size()); }
    void Retain(const Entity& entity, const void* owner) override;
    void Release(const Entity& entity, const void* owner) override;
    bool IsRetainedBy(const void* owner) const override;
    void Reset() override { _owners.clear(); }

private:
    std::vector<const void*> _owners;
};

using RetainTrackerFactory = std::unique_ptr<IRetainTracker> (*)();

inline std::unique_ptr<IRetainTracker> MakeSafeRetainTracker() {
    return std::make_unique<SafeRetainTracker>();
}

}  // namespace Brindlewood::Engine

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
// not retain the entity, is an error. The first owners are kept inline (an entity is rarely
// held by more than the context, a link and a system at once: collectors' holds are counted by
// the entity itself); more go to a list that keeps its capacity across recycling, so a steady
// state allocates nothing. Entities keep one inline, so retaining and releasing reach no other
// object.
class SafeRetainTracker final : public IRetainTracker {
public:
    int retainCount() const override { return _count; }
    void Retain(const Entity& entity, const void* owner) override {
        if (Find(owner) >= 0) [[unlikely]] {
            ThrowRetainedTwice(entity);
        }
        if (_count < kInline) [[likely]] {
            _inline[_count] = owner;
        } else {
            _overflow.push_back(owner);
        }
        ++_count;
    }
    void Release(const Entity& entity, const void* owner) override {
        if (!TryRelease(owner)) [[unlikely]] {
            ThrowNotRetained(entity);
        }
    }
    // Release without the error: false when the owner does not retain the entity.
    bool TryRelease(const void* owner) {
        int at = Find(owner);
        if (at < 0) [[unlikely]] {
            return false;
        }
        At(at) = At(_count - 1);
        --_count;
        if (_count >= kInline) [[unlikely]] {
            _overflow.pop_back();
        }
        return true;
    }
    bool IsRetainedBy(const void* owner) const override { return Find(owner) >= 0; }
    void Reset() override {
        _count = 0;
        _overflow.clear();
    }

    [[noreturn]] static void ThrowRetainedTwice(const Entity& entity);
    [[noreturn]] static void ThrowNotRetained(const Entity& entity);

private:
    // Room for the context, a link and the systems that hold an entity at once.
    static constexpr int kInline = 4;

    const void*& At(int i) { return i < kInline ? _inline[i] : _overflow[i - kInline]; }
    const void* At(int i) const { return i < kInline ? _inline[i] : _overflow[i - kInline]; }
    int Find(const void* owner) const {
        for (int i = _count - 1; i >= 0; --i) {
            if (At(i) == owner) {
                return i;
            }
        }
        return -1;
    }

    int _count = 0;
    const void* _inline[kInline] = {};
    std::vector<const void*> _overflow;
};

using RetainTrackerFactory = std::unique_ptr<IRetainTracker> (*)();

inline std::unique_ptr<IRetainTracker> MakeSafeRetainTracker() {
    return std::make_unique<SafeRetainTracker>();
}

}  // namespace Brindlewood::Engine

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/ecs/EntitySet.h"
#include "engine/ecs/EntitySnapshot.h"
#include "engine/ecs/Matcher.h"

namespace Brindlewood::Engine {

class Collector;
class Context;
class Entity;
class Group;
struct IComponent;

// Hears a group's membership events. Observers must not change entities while they are told.
// A destroyed entity leaves a group of "none of" alone with index -1 and no component.
class IGroupObserver {
public:
    virtual ~IGroupObserver() = default;
    virtual void OnEntityAdded(Group& group, Entity* entity, int index, IComponent* component) = 0;
    virtual void OnEntityRemoved(Group& group, Entity* entity, int index,
                                 IComponent* component) = 0;
    virtual void OnEntityUpdated(Group& group, Entity* entity, int index, IComponent* previous,
                                 IComponent* current) = 0;
    // A replace of a watched component on a member, as one notice. By default it is told as
    // removed (with the previous component), added (with the current one), then updated.
    virtual void OnEntityReplaced(Group& group, Entity* entity, int index, IComponent* previous,
                                  IComponent* current) {
        OnEntityRemoved(group, entity, index, previous);
        OnEntityAdded(group, entity, index, current);
        OnEntityUpdated(group, entity, index, previous, current);
    }
};

// The entities of one context that match a matcher, kept up to date on every add, replace
// and remove. A replace of a watched component on a member is reported to each observer as
// removed, then added, then updated (one OnEntityReplaced notice).
class Group {
public:
    Group(const Matcher& matcher, Context& context);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    [[nodiscard]] const Matcher& matcher() const { return _matcher; }
    [[nodiscard]] Context& context() const { return _context; }
    [[nodiscard]] int count() const { return _entities.size(); }
    [[nodiscard]] bool ContainsEntity(const Entity* entity) const {
        return _entities.Contains(entity);
    }

    // A snapshot: safe to walk while entities change.
    [[nodiscard]] EntitySnapshot GetEntities() {
        if (_snapshotVersion != _membershipVersion) {
            _snapshot.Invalidate();
            _snapshotVersion = _membershipVersion;
        }
        return _snapshot.Get(_entities.items());
    }
    // Fills buffer with the current members (cleared first); see Context::GetEntities.
    void GetEntities(std::vector<Entity*>& buffer) const;
    // The one member, nullptr when empty; throws EcsError when it holds more than one.
    [[nodiscard]] Entity* GetSingleEntity() const;

    // The live members, for walks during which no member joins or leaves.
    [[nodiscard]] std::span<Entity* const> members() const { return _entities.items(); }
    // The rows of a walk of this shape (see WalkRow), one per member in the order of members();
    // the matcher must require each walked index (an EcsError from CheckMembersHold
    // otherwise). Made when first asked for, then kept current as members join, leave and have
    // one replaced. The shape must outlive the group (walks keep theirs in static storage).
    [[nodiscard]] const std::byte* memberRows(const WalkShape& shape) {
        const uint64_t key = shape.walked.key;
        if (key != 0 && key == _entities.firstWalkKey()) [[likely]] {
            return _entities.firstWalkRows();  // checked when made
        }
        return FindOrMakeWalkList(shape);
    }
    // Goes up whenever a member joins or leaves; a walk compares it to find out.
    [[nodiscard]] uint64_t membershipVersion() const { return _membershipVersion; }
    // Throws EcsError unless every member is sure to hold each of these indices (the
    // matcher's all-of holds them). Asked once per kind of walk, when its list is made.
    void CheckMembersHold(const IndexBits& bits) const {
        for (int index : bits.indices) {
            if (!_matcher.Requires(index)) [[unlikely]] {
                ThrowMembersNeedNotHold(index);
            }
        }
    }
    [[noreturn]] void ThrowMembersNeedNotHold(int index) const;
    // The error of a member joining or leaving during a walk over the components.
    [[noreturn]] void ThrowChangedDuringWalk() const;
    [[nodiscard]] bool hasObservers() const { return !_observers.empty(); }

    // Observers may not be added or removed while observers are being told of a change (an
    // EcsError): the lists of who is told are being walked.
    void AddObserver(IGroupObserver* observer);
    void RemoveObserver(IGroupObserver* observer);
    // A collector is told without a virtual call; what it hears is as for any observer.
    void AddCollector(Collector* collector, bool collectsAdded, bool collectsRemoved);

    [[nodiscard]] std::string ToString() const;

    // Framework side, called by the context.
    enum class Change : uint8_t { None = 0, Added = 1, Removed = 2 };
    // Whether any observer hears of this change (a collector only of what it collects).
    [[nodiscard]] bool Hears(Change change) const {
        return (_hearing & static_cast<uint8_t>(change)) != 0;
    }
    [[gnu::always_inline]] Change HandleEntity(Entity* entity) {
        const uint64_t* bits = entity->componentBits();
        return HandleEntity(entity, entity->slot(), bits[0], bits[1]);
    }
    // The same, with the entity's slot and first two words of its bits at hand.
    [[gnu::always_inline]] Change HandleEntity(Entity* entity, int slot, uint64_t bits0,
                                               uint64_t bits1) {
        if (_matcher.Matches(*entity, bits0, bits1)) {
            if (_entities.AddInRoom(entity, slot)) {
                ++_membershipVersion;
                return Change::Added;
            }
        } else if (_entities.RemoveSlotInRoom(slot)) {
            ++_membershipVersion;
            return Change::Removed;
        }
        return Change::None;
    }
    // Out of the group whatever it holds (a destroyed entity, or one that lost a component
    // the matcher requires).
    [[gnu::always_inline]] Change RemoveEntity(Entity* entity) {
        return RemoveSlot(entity->slot());
    }
    [[gnu::always_inline]] Change RemoveSlot(int slot) {
        if (_entities.RemoveSlotInRoom(slot)) {
            ++_membershipVersion;
            return Change::Removed;
        }
        return Change::None;
    }
    // For a group whose observers are all collectors of a context that records no collector's
    // hold in its entities: the change told to the collectors that collect it, in order.
    // Defined in Collector.h.
    [[gnu::always_inline]] inline void TellCollectors(Change change, Entity* entity, int slot);
    // HandleEntity (RemoveSlot when the entity has lost a component the matcher requires) and
    // then TellCollectors, for a change that needs no call: false, with nothing done, when it
    // would need one (the matcher must read the entity's indices, the members' list must grow
    // or has walk lists to keep, or the collector told is not the only one, is about to become
    // busy or must grow). Defined in Collector.h.
    [[gnu::always_inline]] inline bool ChangeAndTellWithoutCalls(bool lostRequired, Entity* entity,
                                                                 int slot, uint64_t bits0,
                                                                 uint64_t bits1);
    // The change itself, once the member is known to join or leave; false as above.
    template <Change kChange>
    [[gnu::always_inline]] inline bool ApplyWithoutCalls(Entity* entity, int slot);
    void HandleEntitySilently(Entity* entity) { HandleEntity(entity); }
    // Room in the slot tables of the members and of the collectors told for every slot below
    // `slots`: the context makes it before it makes entity objects there, so that a change
    // indexes them without a check.
    void MakeRoom(size_t slots);
    // Defined in Collector.h, where collectors are complete.
    [[gnu::always_inline]] inline void Dispatch(Change change, Entity* entity, int index,
                                                IComponent* component);

    Change pendingChange = Change::None;

private:
    friend class Context;

    // What a change reads: the matcher (its masks come first), the members, the version and
    // who is told.
    Matcher _matcher;
    EntitySet _entities;
    uint64_t _membershipVersion = 0;
    uint8_t _hearing = 0;         // the changes some observer hears, as bits of Change
    bool _collectorsOnly = true;  // every observer is a collector
    // When every observer is a collector: by change (none, added, removed), the first
    // collector that collects it, kept here so that it is one load away, and the others, in
    // the order they were added (whether there are any is a byte beside the first).
    Collector* _firstCollecting[3] = {};
    bool _hasMoreCollecting[3] = {};
    std::vector<Collector*> _moreCollecting[3];
    Context& _context;
    uint64_t _snapshotVersion = 0;  // the membership the snapshot cache was last checked at
    SnapshotCache _snapshot;
    // In the order they were added; `collector` is set for collectors.
    struct Observer {
        IGroupObserver* observer;
        Collector* collector;
        bool collectsAdded;
        bool collectsRemoved;
    };
    std::vector<Observer> _observers;
    void OnObserversChanged();
    void RefuseWhileDelivering(const char* change) const;
    [[gnu::noinline]] const std::byte* FindOrMakeWalkList(const WalkShape& shape);
};

}  // namespace Brindlewood::Engine

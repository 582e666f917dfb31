#pragma once

#include <span>
#include <vector>

#include "engine/ecs/Context.h"
#include "engine/ecs/EntitySet.h"
#include "engine/ecs/Group.h"

namespace Brindlewood::Engine {

enum class GroupEvent { Added, Removed, AddedOrRemoved };

// What a reactive system reacts to: a matcher of its context and the event that collects.
struct TriggerOnEvent {
    Matcher matcher;
    GroupEvent event = GroupEvent::Added;
};

// Collects the entities that a group reports as added (joined, or a watched component was
// replaced) or removed (left, or replaced: a replace begins with a removal). Each entity is
// held once, retained, in the order first collected, until the collector is cleared.
class Collector final : public IGroupObserver {
public:
    Collector(Group& group, GroupEvent event);
    Collector(std::span<Group* const> groups, std::span<const GroupEvent> events);
    ~Collector() override;
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    // Active from creation. Deactivating also clears what was collected.
    void Activate();
    void Deactivate();
    [[nodiscard]] bool isActive() const { return _active; }

    [[nodiscard]] std::span<Entity* const> collectedEntities() const { return _collected.items(); }
    [[nodiscard]] int count() const { return _collected.size(); }
    [[nodiscard]] bool Holds(const Entity* entity) const { return _collected.Contains(entity); }
    void ClearCollectedEntities();

    void OnEntityAdded(Group& group, Entity* entity, int index, IComponent* component) override;
    void OnEntityRemoved(Group& group, Entity* entity, int index, IComponent* component) override;
    void OnEntityUpdated(Group&, Entity*, int, IComponent*, IComponent*) override {}
    // A replace is a removal and an addition at once: whatever the event, it collects.
    void OnEntityReplaced(Group&, Entity* entity, int, IComponent*, IComponent*) override {
        Collect(entity);
    }

private:
    friend class Context;
    friend class Group;

    [[gnu::always_inline]] void Collect(Entity* entity) {
        if (_collected.AddInRoom(entity, entity->slot())) {
            if (_collected.size() == 1) {
                _context->OnCollectorBusy(*this);
            }
            if (_retainsEach) [[unlikely]] {
                entity->Retain(this);
            }
        }
    }
    // Collect, for a context whose entities record no collector's hold (so none is retained
    // here), with the entity's slot at hand.
    [[gnu::always_inline]] void CollectUnretained(Entity* entity, int slot) {
        if (_collected.AddInRoom(entity, slot) && _collected.size() == 1) [[unlikely]] {
            _context->OnCollectorBusy(*this);
        }
    }
    GroupEvent EventFor(const Group& group) const;
    void Register();

    Context* _context = nullptr;  // of every group
    std::vector<Group*> _groups;
    std::vector<GroupEvent> _events;
    MarkedEntityList _collected;
    bool _retainsEach = false;  // the context's tracker records each hold of a collector
    int _busyAt = -1;           // place in the context's busy collectors
    bool _active = false;
};

[[gnu::always_inline]] inline void Group::Dispatch(Change change, Entity* entity, int index,
                                                   IComponent* component) {
    if (change == Change::Added) {
        for (const Observer& o : _observers) {
            if (o.collector == nullptr) {
                o.observer->OnEntityAdded(*this, entity, index, component);
            } else if (o.collectsAdded) {
                o.collector->Collect(entity);
            }
        }
    } else if (change == Change::Removed) {
        for (const Observer& o : _observers) {
            if (o.collector == nullptr) {
                o.observer->OnEntityRemoved(*this, entity, index, component);
            } else if (o.collectsRemoved) {
                o.collector->Collect(entity);
            }
        }
    }
}

[[gnu::always_inline]] inline void Group::TellCollectors(Change change, Entity* entity, int slot) {
    const auto at = static_cast<size_t>(change);
    Collector* first = _firstCollecting[at];
    if (first == nullptr) {
        return;
    }
    first->CollectUnretained(entity, slot);
    if (_hasMoreCollecting[at]) [[unlikely]] {
        for (Collector* c : _moreCollecting[at]) {
            c->CollectUnretained(entity, slot);
        }
    }
}

[[gnu::always_inline]] inline bool Group::ChangeAndTellWithoutCalls(bool lostRequired,
                                                                    Entity* entity, int slot,
                                                                    uint64_t bits0,
                                                                    uint64_t bits1) {
    if (!lostRequired) {
        const Matcher::MaskAnswer answer = _matcher.MatchesByMasks(bits0, bits1);
        if (answer == Matcher::MaskAnswer::AskIndices) [[unlikely]] {
            return false;
        }
        if (answer == Matcher::MaskAnswer::Yes) {
            return _entities.ContainsSlotInRoom(slot) ||
                   ApplyWithoutCalls<Change::Added>(entity, slot);
        }
    }
    return !_entities.ContainsSlotInRoom(slot) || ApplyWithoutCalls<Change::Removed>(entity, slot);
}

template <Group::Change kChange>
[[gnu::always_inline]] inline bool Group::ApplyWithoutCalls(Entity* entity, int slot) {
    constexpr auto kAt = static_cast<size_t>(kChange);
    Collector* const first = _firstCollecting[kAt];
    const bool plain =
        kChange == Change::Added ? _entities.joinsWithoutCalls() : _entities.leavesWithoutCalls();
    if (!plain ||
        (first != nullptr && (_hasMoreCollecting[kAt] || !first->_collected.addsWithoutCalls())))
        [[unlikely]] {
        return false;
    }
    if constexpr (kChange == Change::Added) {
        _entities.AddInRoom(entity, slot);
    } else {
        _entities.RemoveSlotInRoom(slot);
    }
    ++_membershipVersion;
    if (first != nullptr) {
        first->_collected.AddInRoomWithoutCalls(entity, slot);
    }
    return true;
}

}  // namespace Brindlewood::Engine

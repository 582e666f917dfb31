#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ecs/Component.h"
#include "engine/ecs/ComponentPool.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntitySet.h"
#include "engine/ecs/EntitySnapshot.h"
#include "engine/ecs/Group.h"
#include "engine/ecs/Matcher.h"
#include "engine/ecs/RetainTracker.h"

namespace Brindlewood::Engine {

class Collector;
class Entity;

struct ContextInfo {
    std::string name;
    std::vector<std::string_view> componentNames;
    std::vector<ComponentType> componentTypes;
};

// Owns the entities of one kind, their recycled component instances and the groups over them.
class Context {
public:
    Context(int totalComponents, int startCreationIndex, ContextInfo contextInfo,
            RetainTrackerFactory retainTrackerFactory, EntityFactory entityFactory);
    virtual ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // An enabled entity with no components; a recycled one when any is free.
    [[nodiscard]] Entity* CreateEntity();
    void DestroyAllEntities();
    [[nodiscard]] bool HasEntity(const Entity* entity) const {
        return entity->_context == this && entity->_enabled;
    }

    // A snapshot of every live entity; safe to walk while changing or destroying them.
    [[nodiscard]] EntitySnapshot GetEntities() { return _snapshot.Get(_alive.items()); }
    // Fills buffer with the live entities (cleared first). A buffer is given room for a busy
    // frame on its first use, which is usually long before play gets busy.
    void GetEntities(std::vector<Entity*>& buffer) const;
    [[nodiscard]] int count() const { return _alive.size(); }
    [[nodiscard]] int reusableEntitiesCount() const { return static_cast<int>(_reusable.size()); }
    [[nodiscard]] int retainedEntitiesCount() const { return _retained.size(); }

    // The group of a matcher; an equal matcher gives the same group.
    [[nodiscard]] Group& GetGroup(const Matcher& matcher);

    [[nodiscard]] ComponentPool& GetComponentPool(int index) { return _componentPools[index]; }
    // Puts `count` fresh instances of a component type into its pool, so that the first busy
    // moments of play recycle instead of allocating. They sit side by side in the index's
    // storage and are handed out in address order.
    template <class T>
    void PrewarmComponentPool(int index, int count) {
        auto& pool = _componentPools[static_cast<size_t>(index)];
        const size_t first = pool.size();
        ReserveComponentStorage(index, sizeof(T), alignof(T), count);
        for (int i = 0; i < count; ++i) {
            void* storage = ComponentStorage(index, sizeof(T), alignof(T));
            pool.push_back(storage != nullptr ? new (storage) T() : new T());
        }
        std::reverse(pool.begin() + static_cast<std::ptrdiff_t>(first), pool.end());
    }
    // Makes `count` entity objects ready for CreateEntity, so that the first entities of play
    // reuse them instead of allocating.
    void PrewarmEntities(int count);

    [[nodiscard]] const ContextInfo& contextInfo() const { return _info; }
    [[nodiscard]] const std::string& name() const { return _info.name; }
    [[nodiscard]] int totalComponents() const { return _totalComponents; }
    // The slots the context has room for: every entity object it has made is below.
    [[nodiscard]] size_t slotRoom() const { return _blocks.size() * Entity::kBlockSlots; }

    // Destroys every entity and starts the creation indices again.
    void Reset();

    // Whether a collector of the context that holds the entity is this owner, and how many
    // collectors hold the entity.
    [[nodiscard]] bool IsHeldByCollector(const void* owner, const Entity* entity) const;
    [[nodiscard]] int CollectorHoldCount(const Entity* entity) const;

    // The error of reading a unique component that no entity of the context holds.
    [[noreturn]] void ThrowNoUniqueEntity(int index) const;

private:
    friend class Collector;
    friend class Group;

    // A collector holds each entity once and lets go of all at once, so its holds are not
    // recorded in the entities: an entity asks the collectors that hold anything (the busy
    // ones) when it needs to know, and a destroyed entity has them counted once at its end,
    // since nothing can collect it any more. A context whose entities use another kind of
    // tracker hands every hold to it.
    void OnCollectorMade() { _busyCollectors.reserve(static_cast<size_t>(++_collectorsMade)); }
    void OnCollectorBusy(Collector& collector);
    void OnCollectorCleared(Collector& collector);
    [[nodiscard]] int BusyCollectorsHolding(const Entity* entity) const;
    // Whether observers are being told of a change: the lists of who is told are being walked.
    [[nodiscard]] bool deliveringToObservers() const {
        return _dispatchDepth > 0 || _replaceNoticeDepth > 0;
    }
    // From now on a replace at index also writes the new instance to this column of a group's
    // walk list.
    void OnMemberColumnMade(int index, MemberColumnRef column);
    // Keeps the groups that someone listens to, per index, up to date with a group's observers.
    void OnGroupObserversChanged(const Group& group);

    // Frees the ready instances of every pool; only the context's end, since slab storage
    // given back here is not handed out again.
    void ClearComponentPools();
    friend class Entity;

    void OnComponentReplaced(Entity* entity, int index, IComponent* previous, IComponent* current);
    // A replace's new instance written to the groups' walk lists at its index.
    [[gnu::noinline]] static void SetMemberColumns(const ComponentIndexRecord& record, int slot,
                                                   IComponent* component);
    void OnEntityReleased(Entity* entity);
    void DestroyEntity(Entity* entity);
    // kRemoved: the entity has just lost the component at index (else it has just gained it).
    // `recycled` (or nullptr) goes back to the index's pool once nobody can see it.
    template <bool kRemoved>
    void UpdateGroupsAddedOrRemoved(Entity* entity, int index, IComponent* component,
                                    IComponent* recycled);
    // The same when not only collectors listen: every group is brought up to date before any
    // observer hears of it.
    template <bool kRemoved>
    void UpdateGroupsThenTell(Entity* entity, int index, IComponent* component);
    // Any change the inline path does not take: none when no group is over the index, the
    // error while an event is delivered, more groups than the record holds, or observers
    // other than collectors.
    template <bool kRemoved>
    void UpdateGroupsOutOfLine(Entity* entity, int index, IComponent* component,
                               IComponent* recycled);
    // Brings each group up to date and tells its collectors at once (see
    // ComponentIndexRecord::inlineCollectorsOnly).
    template <bool kRemoved>
    static void UpdateGroupsTellingCollectors(Group* const* groups, const uint8_t* requiring,
                                              size_t count, Entity* entity);
    // The same, out of line, for the groups from the first whose change needs a call.
    template <bool kRemoved>
    static void UpdateGroupsTellingCollectorsFrom(Group* const* groups, const uint8_t* requiring,
                                                  size_t count, Entity* entity);
    // Brings the list of what a change at this index reads first up to date.
    void ListGroupsOfIndex(int index);
    [[noreturn]] void ThrowChangedWhileDelivering(const Entity* entity) const;
    // A destroyed entity, its components gone, out of the groups that an entity without
    // components still matches (those of "none of" alone).
    void LeaveGroupsOfNoComponents(Entity* entity);
    // Tells each group's observers of the change its pendingChange holds, and clears it.
    void DispatchPendingChanges(std::span<Group* const> groups, Entity* entity, int index,
                                IComponent* component);
    void FreeComponent(IComponent* component);
    std::unique_ptr<IRetainTracker> MakeTracker() const;
    // Room for `slots` entity objects in the component columns.
    void GrowColumns(size_t slots);

    // Component instances of one index are made side by side in chunks that grow as the
    // index is used; nullptr when the index was first used with another type's size.
    void* ComponentStorage(int index, size_t size, size_t alignment);
    void ReserveComponentStorage(int index, size_t size, size_t alignment, int count);
    bool OwnsStorage(const void* p) const;
    struct ComponentSlab {
        size_t stride = 0;
        size_t alignment = 0;
        std::byte* next = nullptr;
        std::byte* end = nullptr;
        size_t nextChunkCount = 4;
    };
    struct StorageChunk {
        std::byte* begin;
        std::byte* end;
        size_t alignment;
    };

    int _totalComponents;
    int _startCreationIndex;
    int _creationIndex;
    ContextInfo _info;
    RetainTrackerFactory _retainTrackerFactory;
    EntityFactory _entityFactory;

    std::vector<Entity*> _objects;  // by slot; owned
    // The live entities, listed as an unordered set lists them: a destroyed entity's place is
    // taken by the last one (whose slot is read off it). There is room for every entity object
    // from the moment it is made, so adding and removing check nothing; an entity is live
    // exactly while it is enabled.
    class LiveEntities {
    public:
        [[nodiscard]] std::span<Entity* const> items() const { return {_items.data(), _size}; }
        [[nodiscard]] int size() const { return static_cast<int>(_size); }
        // Room for the entity object of the next slot.
        void AddRoom() {
            _items.push_back(nullptr);
            _positionBySlot.push_back(0);
        }
        void Add(Entity* entity) {
            const size_t at = _size++;
            _items[at] = entity;
            _positionBySlot[static_cast<size_t>(entity->_slot)] = static_cast<int>(at);
        }
        void Remove(const Entity* entity) {
            const int at = _positionBySlot[static_cast<size_t>(entity->_slot)];
            const size_t last = --_size;
            Entity* const lastEntity = _items[last];
            _items[static_cast<size_t>(at)] = lastEntity;
            _positionBySlot[static_cast<size_t>(lastEntity->_slot)] = at;
        }

    private:
        std::vector<Entity*> _items;
        std::vector<int> _positionBySlot;  // of the live ones
        size_t _size = 0;
    };
    // Entity objects are made in chunks that grow as the context is used, one after another
    // in slot order, so neighbouring slots share lines and pages. They live until the
    // context ends.
    // A new, disabled entity object with the next slot.
    [[gnu::noinline]] Entity* NewEntityObject();
    std::vector<std::byte*> _entityChunks;
    std::byte* _nextEntity = nullptr;
    std::byte* _entityChunkEnd = nullptr;
    size_t _entityStride;
    size_t _entityAlignment;
    size_t _nextEntityChunkCount = 8;
    LiveEntities _alive;
    EntitySet _retained;  // destroyed, still retained by an owner
    static constexpr size_t kPoolReserve = 128;
    std::vector<Entity*> _reusable;
    SnapshotCache _snapshot;

    // The component of entity slot s at index i is block[s / B][i * B + s % B], B being
    // Entity::kBlockSlots (nullptr when absent): within a block one column per index, so a
    // walk over neighbouring slots reads in order. Blocks never move.
    std::vector<std::unique_ptr<IComponent*[]>> _blocks;
    IComponent** RowOf(int slot) {
        const auto s = static_cast<size_t>(slot);
        return _blocks[s / Entity::kBlockSlots].get() + s % Entity::kBlockSlots;
    }
    std::vector<ComponentSlab> _slabs;
    std::vector<StorageChunk> _chunks;  // sorted by address

    // Per index, its pool and the first of the lists above.
    std::vector<ComponentIndexRecord> _componentPools;
    std::unordered_map<Matcher, std::unique_ptr<Group>, MatcherHash> _groups;
    std::vector<std::vector<Group*>> _groupsForIndex;
    // Beside each of those, whether the group's matcher requires the index (all of).
    std::vector<std::vector<uint8_t>> _groupRequiresIndex;
    // Of those, the ones with observers, in the same order.
    std::vector<std::vector<Group*>> _watchedGroupsForIndex;
    // Who hears of a replace at an index: each observer of each watched group, in the order
    // of the groups and then of their observers, flat, so that a replace walks one list.
    std::vector<std::vector<ReplaceListener>> _replaceListenersForIndex;
    // The groups' walk lists' columns of instances at each index (see OnMemberColumnMade).
    std::vector<std::vector<MemberColumnRef>> _memberColumnsForIndex;
    std::vector<Group*> _groupsOfNoComponents;  // groups whose matcher requires no component
    std::vector<Collector*> _busyCollectors;    // those holding anything
    int _collectorsMade = 0;
    std::vector<int> _destroyedHolds;  // by slot: collectors holding a destroyed entity
    bool _trackerCountsCollectors = false;
    int _dispatchDepth = 0;
    int _replaceNoticeDepth = 0;  // observers being told of a replace
    // Counts one delivery to observers in a depth for as long as it lasts, also when an
    // observer throws.
    class DeliveryScope {
    public:
        explicit DeliveryScope(int& depth) : _depth(depth) { ++_depth; }
        ~DeliveryScope() { --_depth; }
        DeliveryScope(const DeliveryScope&) = delete;
        DeliveryScope& operator=(const DeliveryScope&) = delete;

    private:
        int& _depth;
    };
};

}  // namespace Brindlewood::Engine

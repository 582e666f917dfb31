/*
 * Runs the life of a context's entities and their components: it hands out storage, keeps the
 * entity free list, brings group membership up to date as components change, and tells collectors
 * and observers. A component change enters through an Entity::Notify method or a destroy, finds
 * its index's record through the entity, updates the groups over that index, then delivers events
 * and returns the old instance to its pool. Those records hold raw pointers into per-index
 * vectors, so they must be refreshed when a vector changes. A destroyed entity goes back to the
 * free list once neither an owner nor a collector holds it.
 */
#include "engine/ecs/Context.h"

#include <bit>

#include "engine/ecs/Collector.h"
#include "engine/ecs/EcsError.h"
#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

// The per-index lists get their full length here, which lets later code index them with a
// component index directly. A null tracker factory becomes MakeSafeRetainTracker, and
// _trackerCountsCollectors compares the member rather than the argument, so null counts as that
// default.
Context::Context(int totalComponents, int startCreationIndex, ContextInfo contextInfo,
                 RetainTrackerFactory retainTrackerFactory, EntityFactory entityFactory)
    : _totalComponents(totalComponents),
      _startCreationIndex(startCreationIndex),
      _creationIndex(startCreationIndex),
      _info(std::move(contextInfo)),
      _retainTrackerFactory(retainTrackerFactory ? retainTrackerFactory : &MakeSafeRetainTracker),
      _entityFactory(entityFactory),
      _entityStride(std::max(entityFactory.size, size_t{1})),
      _entityAlignment(std::max(entityFactory.alignment, alignof(Entity))),
      _slabs(static_cast<size_t>(totalComponents)),
      _componentPools(static_cast<size_t>(totalComponents)),
      _groupsForIndex(static_cast<size_t>(totalComponents)),
      _groupRequiresIndex(static_cast<size_t>(totalComponents)),
      _watchedGroupsForIndex(static_cast<size_t>(totalComponents)),
      _replaceListenersForIndex(static_cast<size_t>(totalComponents)),
      _memberColumnsForIndex(static_cast<size_t>(totalComponents)),
      _trackerCountsCollectors(_retainTrackerFactory != &MakeSafeRetainTracker) {
    if (totalComponents < 0 || totalComponents > Entity::kMaxComponents) {
        throw EcsError(
            "Context " + _info.name + " was given " + std::to_string(totalComponents) +
                " components.",
            "A context has from 0 to " + std::to_string(Entity::kMaxComponents) + " components.");
    }
    // Names are looked up by component index, in error messages and in group matchers, so the two
    // counts have to be equal.
    if (static_cast<int>(_info.componentNames.size()) != totalComponents) {
        throw EcsError("Context " + _info.name + " was given " +
                           std::to_string(_info.componentNames.size()) + " component names for " +
                           std::to_string(totalComponents) + " components.",
                       "The context's lookup table and its component count must agree.");
    }
    // Room for the components and entities a busy frame hands back, so that recycling them
    // does not grow these lists in the middle of play.
    for (auto& pool : _componentPools) {
        pool.reserve(kPoolReserve);
    }
    _reusable.reserve(kPoolReserve * 2);
    _objects.reserve(kPoolReserve * 2);
}

// Ends one instance's life according to where it lives: a null or shared flag instance is left
// alone, one in a slab chunk is only destroyed, and one from the heap is deleted. Deleting a slab
// instance would hand the allocator a pointer into the middle of a chunk.
void Context::FreeComponent(IComponent* component) {
    if (component == nullptr || component->IsSharedInstance()) {
        return;
    }
    if (OwnsStorage(component)) {
        component->~IComponent();  // its chunk goes with the context
    } else {
        delete component;
    }
}

// Order matters: the components are reached through the entities' cells, and both destructors run
// in place, so the raw chunks go last. An instance sits either in a cell or in a pool, so the two
// passes do not meet the same one twice.
Context::~Context() {
    // Collectors and links may still name entities; nothing is reported any more.
    for (Entity* e : _objects) {
        for (int i : e->GetComponentIndices()) {
            FreeComponent(e->Cell(i));
        }
    }
    ClearComponentPools();
    for (Entity* e : _objects) {
        e->~Entity();
    }
    for (std::byte* chunk : _entityChunks) {
        ::operator delete(chunk, std::align_val_t(_entityAlignment));
    }
    for (const StorageChunk& chunk : _chunks) {
        ::operator delete(chunk.begin, std::align_val_t(chunk.alignment));
    }
}

// Makes room for at least the given number of slots, in whole blocks of kBlockSlots entities.
// Blocks are added and never moved, so pointers to existing cells stay valid; make_unique zeroes
// the new cells, so they start out empty.
void Context::GrowColumns(size_t slots) {
    if (slotRoom() >= slots) {
        return;
    }
    const size_t cellsPerBlock = Entity::kBlockSlots * static_cast<size_t>(_totalComponents);
    while (slotRoom() < slots) {
        _blocks.push_back(std::make_unique<IComponent*[]>(cellsPerBlock));
    }
    // The lists that are indexed by slot grow together with the blocks, so a slot that has cells
    // also has a hold count and a place in the existing groups.
    _destroyedHolds.resize(slotRoom(), 0);
    for (auto& [matcher, group] : _groups) {
        group->MakeRoom(slotRoom());
    }
}

// Makes an entity in the next free slot and lists it in _objects, where it stays until the context
// ends. It comes back disabled and with creation index 0; CreateEntity gives it its real index
// through Reactivate.
Entity* Context::NewEntityObject() {
    const size_t slot = _objects.size();
    GrowColumns(slot + 1);
    if (slot == _objects.capacity()) {
        _objects.reserve(slot * 2);  // first, so that a made object is always listed
    }
    if (_nextEntity == _entityChunkEnd) {
        const size_t bytes = _nextEntityChunkCount * _entityStride;
        // Reserved before the allocation, so that the push_back below cannot throw and lose the
        // chunk.
        _entityChunks.reserve(_entityChunks.size() + 1);
        auto* chunk =
            static_cast<std::byte*>(::operator new(bytes, std::align_val_t(_entityAlignment)));
        _entityChunks.push_back(chunk);
        _nextEntity = chunk;
        _entityChunkEnd = chunk + bytes;
        // Chunks double in entity count up to kBlockSlots, so a small context allocates little and
        // a large one allocates seldom.
        _nextEntityChunkCount = std::min(_nextEntityChunkCount * 2, Entity::kBlockSlots);
    }
    Entity* e = _entityFactory.make(_nextEntity);
    _nextEntity += _entityStride;
    _objects.push_back(e);
    _alive.AddRoom();
    e->Initialize(this, 0, static_cast<int>(slot), MakeTracker());
    e->_enabled = false;
    return e;
}

// Carves room for one instance from the index's slab and returns raw memory, in which the caller
// constructs the component. The first call fixes the stride and alignment for the index; a call
// with others gets null, since mixed sizes would break the even spacing in a chunk.
void* Context::ComponentStorage(int index, size_t size, size_t alignment) {
    ComponentSlab& slab = _slabs[static_cast<size_t>(index)];
    // Rounds the size up to a multiple of the alignment, so that neighbours stay aligned: size 20
    // with alignment 8 gives (20 + 7) / 8 * 8 = 24.
    const size_t stride = (size + alignment - 1) / alignment * alignment;
    if (slab.stride == 0) {
        slab.stride = stride;
        slab.alignment = alignment;
    } else if (slab.stride != stride || slab.alignment != alignment) {
        return nullptr;
    }
    if (slab.next == slab.end) {
        const size_t bytes = slab.nextChunkCount * stride;
        auto* begin = static_cast<std::byte*>(::operator new(bytes, std::align_val_t(alignment)));
        StorageChunk chunk{begin, begin + bytes, alignment};
        // The chunks of all indices share one list sorted by start address, which the binary
        // search in OwnsStorage depends on.
        _chunks.insert(std::upper_bound(_chunks.begin(), _chunks.end(), chunk,
                                        [](const StorageChunk& a, const StorageChunk& b) {
                                            return a.begin < b.begin;
                                        }),
                       chunk);
        slab.next = begin;
        slab.end = chunk.end;
        constexpr size_t kLargestChunk = 1024;
        slab.nextChunkCount = std::min(slab.nextChunkCount * 2, kLargestChunk);
    }
    void* at = slab.next;
    slab.next += stride;
    return at;
}

// Allocates nothing itself: it only arranges that the next ComponentStorage call makes a chunk
// large enough for count instances in a row. A slab already in use with another layout is left as
// it is.
void Context::ReserveComponentStorage(int index, size_t size, size_t alignment, int count) {
    ComponentSlab& slab = _slabs[static_cast<size_t>(index)];
    const size_t stride = (size + alignment - 1) / alignment * alignment;
    const auto wanted = static_cast<size_t>(count);
    if (slab.stride != 0 && (slab.stride != stride || slab.alignment != alignment)) {
        return;
    }
    if (slab.stride == 0 || static_cast<size_t>(slab.end - slab.next) < wanted * stride) {
        slab.next = slab.end;  // the rest of the current chunk stays unused
        // The 1024 limit applies to doubling and not to this request: after a reserve of 5000 the
        // next chunk holds 5000 instances, and the one after it 1024.
        slab.nextChunkCount = std::max(slab.nextChunkCount, wanted);
    }
}

// Finds the first chunk that begins after p; the one before it is the only chunk that can contain
// p. With chunks at [100, 200) and [300, 400), p = 250 steps back to the first and fails 250 <
// 200, so it is not ours.
bool Context::OwnsStorage(const void* p) const {
    const auto* at = static_cast<const std::byte*>(p);
    auto it =
        std::upper_bound(_chunks.begin(), _chunks.end(), at,
                         [](const std::byte* a, const StorageChunk& c) { return a < c.begin; });
    if (it == _chunks.begin()) {
        return false;
    }
    --it;
    return at < it->end;
}

std::unique_ptr<IRetainTracker> Context::MakeTracker() const {
    // Entities keep the safe tracker inline; another kind is made for each of them.
    if (_retainTrackerFactory == &MakeSafeRetainTracker) {
        return nullptr;
    }
    return _retainTrackerFactory();
}

// Reuses the entity freed last, or makes a new one when the free list is empty. The context then
// holds the entity itself, through the tracker if it is a custom one and otherwise by a flag, and
// DestroyEntity gives up that hold.
Entity* Context::CreateEntity() {
    Entity* e;
    if (!_reusable.empty()) [[likely]] {
        e = _reusable.back();
        _reusable.pop_back();
    } else {
        e = NewEntityObject();
    }
    e->Reactivate(_creationIndex++);
    _alive.Add(e);
    _snapshot.Invalidate();
    if (e->_hasCustomTracker) [[unlikely]] {
        e->Retain(this);
    } else {
        e->_heldByContext = true;
    }
    return e;
}

// Takes back a destroyed entity whose last holder has let go. Its retains are reset before it is
// listed as reusable, so that its next life starts with no owners.
void Context::OnEntityReleased(Entity* entity) {
    _retained.Remove(entity);
    entity->ResetRetains();
    _reusable.push_back(entity);
}

void Context::DestroyAllEntities() {
    // Kept in a local, because each destroy below changes _alive and invalidates the context's own
    // snapshot.
    auto snapshot = GetEntities();
    for (Entity* e : snapshot) {
        e->Destroy();
    }
}

void Context::GetEntities(std::vector<Entity*>& buffer) const {
    buffer.clear();
    ReserveBuffer(buffer, _alive.size());
    auto items = _alive.items();
    buffer.insert(buffer.end(), items.begin(), items.end());
}

// Returns the group for an equal matcher if there is one, and otherwise makes it, fills it with
// the living entities that match and lists it under each index of its matcher.
Group& Context::GetGroup(const Matcher& matcher) {
    auto it = _groups.find(matcher);
    if (it != _groups.end()) {
        return *it->second;
    }
    // Every index is checked before the group is listed anywhere, so a refused matcher leaves
    // no trace in the context.
    for (int index : matcher.indices()) {
        // The cast catches negative indices too: -1 becomes 4294967295, which is past any list.
        if (static_cast<unsigned>(index) >= _groupsForIndex.size()) {
            throw EcsError("Cannot make group " + matcher.ToString() + " in context " + _info.name +
                               ": component index " + std::to_string(index) + " is out of range.",
                           "Use the component constants of the context's lookup table.");
        }
    }
    Matcher named = matcher;
    if (named.componentNames().empty()) {
        named.SetComponentNames(_info.componentNames);
    }
    auto group = std::make_unique<Group>(named, *this);
    Group& g = *group;
    // Filled before the group is listed or returned, so nobody can be listening yet and there is
    // no event to send.
    for (Entity* e : _alive.items()) {
        g.HandleEntitySilently(e);
    }
    for (int index : matcher.indices()) {
        _groupsForIndex[static_cast<size_t>(index)].push_back(&g);
        // Kept in step with _groupsForIndex, entry for entry. A 1 lets a removal drop the entity
        // from the group without running its matcher.
        _groupRequiresIndex[static_cast<size_t>(index)].push_back(matcher.Requires(index) ? 1 : 0);
        ListGroupsOfIndex(index);
    }
    // Such a matcher asks for no component, so an entity without components can still be a member.
    // Removing its components does not take it out of the group, and a destroy has to do that
    // separately.
    if (matcher.allOfIndices().empty() && matcher.anyOfIndices().empty()) {
        _groupsOfNoComponents.push_back(&g);
    }
    _groups.emplace(matcher, std::move(group));
    return g;
}

// Last step out of the groups for a destroyed entity. Membership is changed in all these groups
// first and told afterwards; the index -1 and null component say that no component caused the
// change.
void Context::LeaveGroupsOfNoComponents(Entity* entity) {
    if (_groupsOfNoComponents.empty()) {
        return;
    }
    for (Group* g : _groupsOfNoComponents) {
        g->pendingChange = g->RemoveEntity(entity);
    }
    DispatchPendingChanges(_groupsOfNoComponents, entity, -1, nullptr);
}

// Makes entities ahead of time and puts them on the free list. Reserving the object list and the
// columns once keeps the loop from growing them step by step.
void Context::PrewarmEntities(int count) {
    _objects.reserve(_objects.size() + static_cast<size_t>(count));
    GrowColumns(_objects.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        _reusable.push_back(NewEntityObject());
    }
}

void Context::ClearComponentPools() {
    for (auto& pool : _componentPools) {
        for (IComponent* c : pool) {
            FreeComponent(c);
        }
        // The pool still points at the freed instances until it is cleared; its room is kept for
        // later use.
        pool.clear();
    }
}

// Groups, observers and pools stay as they are. Observers hear the removals, and the next entity
// created gets the start index again.
void Context::Reset() {
    DestroyAllEntities();
    _creationIndex = _startCreationIndex;
}

// Owner is compared as a bare address, so it may point to something that is no collector. One that
// is not among the busy collectors gives false.
bool Context::IsHeldByCollector(const void* owner, const Entity* entity) const {
    for (const Collector* c : _busyCollectors) {
        if (static_cast<const void*>(c) == owner) {
            return c->Holds(entity);
        }
    }
    return false;
}

int Context::BusyCollectorsHolding(const Entity* entity) const {
    int n = 0;
    for (const Collector* c : _busyCollectors) {
        n += c->Holds(entity) ? 1 : 0;
    }
    return n;
}

// A living entity's holds are counted afresh from the busy collectors. A destroyed one has its
// count fixed at destroy time and lowered as collectors are cleared.
int Context::CollectorHoldCount(const Entity* entity) const {
    return entity->isEnabled() ? BusyCollectorsHolding(entity)
                               : _destroyedHolds[static_cast<size_t>(entity->slot())];
}

void Context::OnCollectorBusy(Collector& collector) {
    // The collector remembers its own place in the list, so that OnCollectorCleared can take it
    // out without a search.
    collector._busyAt = static_cast<int>(_busyCollectors.size());
    _busyCollectors.push_back(&collector);
}

// Moves the last busy collector into the freed place. The -1 is written last because the cleared
// collector may itself be the last one. The collector must still list its entities here, since
// their holds are given up below.
void Context::OnCollectorCleared(Collector& collector) {
    Collector* last = _busyCollectors.back();
    _busyCollectors[static_cast<size_t>(collector._busyAt)] = last;
    last->_busyAt = collector._busyAt;
    _busyCollectors.pop_back();
    collector._busyAt = -1;
    // Entities that were destroyed while held are recycled once nobody holds them.
    if (_trackerCountsCollectors) [[unlikely]] {
        for (Entity* e : collector.collectedEntities()) {
            e->Release(&collector);
        }
    } else if (!_retained.empty()) [[unlikely]] {
        for (Entity* e : collector.collectedEntities()) {
            // Only destroyed entities have a stored count. One held by two collectors at its
            // destroy starts at 2, drops to 1 with the first clear and to 0 with the second, and
            // is then recycled if no owner is left.
            if (!e->isEnabled() && --_destroyedHolds[static_cast<size_t>(e->slot())] == 0 &&
                e->retainCount() == 0) {
                e->OnLastRelease();
            }
        }
    }
}

// Rebuilds what the indices of this group know about listeners. Each list is made again from all
// groups over the index, in group order, because OnComponentReplaced relies on a group's listeners
// standing next to each other.
void Context::OnGroupObserversChanged(const Group& group) {
    for (int index : group.matcher().indices()) {
        auto& watched = _watchedGroupsForIndex[static_cast<size_t>(index)];
        auto& listeners = _replaceListenersForIndex[static_cast<size_t>(index)];
        watched.clear();
        listeners.clear();
        // A tracker that counts collectors needs a retain on the entity for each collected one, so
        // such a context never takes the collectors-only paths.
        bool collectorsOnly = !_trackerCountsCollectors;
        for (Group* g : _groupsForIndex[static_cast<size_t>(index)]) {
            if (g->hasObservers()) {
                watched.push_back(g);
                collectorsOnly = collectorsOnly && g->_collectorsOnly;
            }
            for (const Group::Observer& o : g->_observers) {
                listeners.push_back({g, o.collector, o.observer});
            }
        }
        _componentPools[static_cast<size_t>(index)].collectorsOnly = collectorsOnly;
        // Must follow the lines above: it reads the new collectorsOnly flag and publishes the
        // listener list, whose storage may have moved.
        ListGroupsOfIndex(index);
    }
}

void Context::OnMemberColumnMade(int index, MemberColumnRef column) {
    const auto i = static_cast<size_t>(index);
    std::vector<MemberColumnRef>& columns = _memberColumnsForIndex[i];
    columns.push_back(column);
    // The push_back may have moved the vector's storage, so the record's pointer is written again
    // along with the count.
    _componentPools[i].memberColumns = columns.data();
    _componentPools[i].memberColumnCount = static_cast<uint32_t>(columns.size());
}

void Context::SetMemberColumns(const ComponentIndexRecord& record, int slot,
                               IComponent* component) {
    for (uint32_t k = 0; k < record.memberColumnCount; ++k) {
        const MemberColumnRef& c = record.memberColumns[k];
        c.members->SetMemberComponent(slot, c.list, c.column, component);
    }
}

// Copies an index's groups and listeners into its record. With 9 groups the first 8 are copied,
// groupCount is 9 and inlineCollectorsOnly turns false, so changes go through the full vector and
// the record's array is not read past its end.
void Context::ListGroupsOfIndex(int index) {
    const auto i = static_cast<size_t>(index);
    ComponentIndexRecord& record = _componentPools[i];
    const std::vector<Group*>& groups = _groupsForIndex[i];
    record.groupCount = static_cast<uint32_t>(groups.size());
    record.inlineCollectorsOnly =
        groups.size() <= ComponentIndexRecord::kInlineGroups && record.collectorsOnly;
    record.replaceListeners = _replaceListenersForIndex[i].data();
    record.replaceListenerCount = static_cast<uint32_t>(_replaceListenersForIndex[i].size());
    for (size_t k = 0; k < ComponentIndexRecord::kInlineGroups; ++k) {
        record.groups[k] = k < groups.size() ? groups[k] : nullptr;
        record.requiring[k] = k < groups.size() ? _groupRequiresIndex[i][k] : 0;
    }
}

void Context::ThrowNoUniqueEntity(int index) const {
    const auto& names = _info.componentNames;
    std::string name = static_cast<unsigned>(index) < names.size()
                           ? std::string(names[static_cast<size_t>(index)])
                           : "index " + std::to_string(index);
    throw EcsError("Cannot get component '" + name + "' of context " + _info.name +
                       ": no entity of the context has it.",
                   "Check has" + name + " before reading it.");
}

template <bool kRemoved>
[[gnu::always_inline]] inline void Context::UpdateGroupsTellingCollectors(Group* const* groups,
                                                                          const uint8_t* requiring,
                                                                          size_t count,
                                                                          Entity* entity) {
    // Collectors only mark the entity and look at no group, so each can be told as soon as its
    // group is up to date: what every collector holds afterwards is the same. Nothing here
    // changes the entity, so its slot is read once.
    const int slot = entity->_slot;
    // The presence bits of component indices 0 to 127, in two words, passed along so that a
    // group's matcher need not fetch them again.
    const uint64_t* const bits = entity->_presentInline;
    Group* const* const end = groups + count;
    for (Group* const* at = groups; at != end; ++at, ++requiring) {
        Group* g = *at;
        Group::Change change;
        if (kRemoved && *requiring != 0) {
            // A group that requires the lost component cannot match any more.
            change = g->RemoveSlot(slot);
        } else {
            change = g->HandleEntity(entity, slot, bits[0], bits[1]);
        }
        g->TellCollectors(change, entity, slot);
    }
}

// The same loop kept out of line, so that the short path in UpdateGroupsAddedOrRemoved holds no
// calls in its usual course.
template <bool kRemoved>
[[gnu::noinline]] void Context::UpdateGroupsTellingCollectorsFrom(Group* const* groups,
                                                                  const uint8_t* requiring,
                                                                  size_t count, Entity* entity) {
    UpdateGroupsTellingCollectors<kRemoved>(groups, requiring, count, entity);
}

// Entry for each add and remove, after the entity's cell and bits have changed. Component is what
// observers are shown; recycled is the instance to return to the pool, or null if there is none.
// The short path needs collectors only, groups that fit the record, no delivery under way and room
// in the pool.
template <bool kRemoved>
[[gnu::always_inline]] inline void Context::UpdateGroupsAddedOrRemoved(Entity* entity, int index,
                                                                       IComponent* component,
                                                                       IComponent* recycled) {
    ComponentIndexRecord& record = entity->_pools[index];
    if (record.inlineCollectorsOnly && _dispatchDepth == 0 &&
        (recycled == nullptr || record.hasRoom())) [[likely]] {
        // Collectors never see the instance, so it can go back to the pool first. As long as
        // no group's change needs a call, none is made here, and a change saves no registers:
        // the first group that needs one and those after it are brought up to date out of line.
        if (recycled != nullptr) {
            record.PushInRoom(recycled);
        }
        const int slot = entity->_slot;
        const uint64_t* const bits = entity->_presentInline;
        Group* const* const end = record.groups + record.groupCount;
        const uint8_t* requiring = record.requiring;
        for (Group* const* at = record.groups; at != end; ++at, ++requiring) {
            if (!(*at)->ChangeAndTellWithoutCalls(kRemoved && *requiring != 0, entity, slot,
                                                  bits[0], bits[1])) [[unlikely]] {
                // Starts again at the group that refused, not the one after it, so
                // ChangeAndTellWithoutCalls must leave a group untouched when it returns false.
                UpdateGroupsTellingCollectorsFrom<kRemoved>(at, requiring,
                                                            static_cast<size_t>(end - at), entity);
                return;
            }
        }
        return;
    }
    UpdateGroupsOutOfLine<kRemoved>(entity, index, component, recycled);
}

// Handles the cases the short path turns away. During a delivery an index with groups refuses the
// change, while an index without groups accepts it, since no membership depends on it.
template <bool kRemoved>
[[gnu::noinline]] void Context::UpdateGroupsOutOfLine(Entity* entity, int index,
                                                      IComponent* component, IComponent* recycled) {
    const auto i = static_cast<size_t>(index);
    const std::vector<Group*>& groups = _groupsForIndex[i];
    if (!groups.empty()) {
        if (_dispatchDepth > 0) {
            // The change is already in the entity at this point, so it is taken back before the
            // throw. Neither a group nor the pool has been touched yet.
            entity->TakeBackChange(index, component, kRemoved);
            ThrowChangedWhileDelivering(entity);
        }
        if (_componentPools[i].collectorsOnly) {
            UpdateGroupsTellingCollectors<kRemoved>(groups.data(), _groupRequiresIndex[i].data(),
                                                    groups.size(), entity);
        } else {
            UpdateGroupsThenTell<kRemoved>(entity, index, component);
        }
    }
    // Observers have been shown the instance above, so it goes to the pool only after they are
    // done; earlier, it could be handed out again while they read it.
    if (recycled != nullptr) {
        _componentPools[i].push_back(recycled);
    }
}

template <bool kRemoved>
void Context::UpdateGroupsThenTell(Entity* entity, int index, IComponent* component) {
    // Every group is brought up to date before any observer hears of it.
    // Taken once: the groups' own stores could otherwise be read as changing these lists.
    const auto at = static_cast<size_t>(index);
    Group* const* const first = _groupsForIndex[at].data();
    const uint8_t* const requiring = _groupRequiresIndex[at].data();
    const size_t count = _groupsForIndex[at].size();
    bool heard = false;
    for (size_t i = 0; i < count; ++i) {
        Group* g = first[i];
        Group::Change change;
        if (kRemoved && requiring[i] != 0) {
            change = g->RemoveEntity(entity);
        } else {
            change = g->HandleEntity(entity);
        }
        // Written for each group, even if nobody hears. A value that is not delivered is
        // overwritten by the next change before DispatchPendingChanges reads it.
        g->pendingChange = change;
        heard |= g->Hears(change);
    }
    // When nobody hears of what changed, membership is all there is to keep.
    if (heard) {
        // The watched groups are a subset of those just updated, so each one visited holds a
        // change from this round.
        DispatchPendingChanges(_watchedGroupsForIndex[at], entity, index, component);
    }
}

void Context::ThrowChangedWhileDelivering(const Entity* entity) const {
    throw EcsError("Cannot change " + entity->ToString() + " of context " + _info.name +
                       " while a group event is being delivered.",
                   "Group observers must not change entities.");
}

[[gnu::always_inline]] inline void Context::DispatchPendingChanges(std::span<Group* const> groups,
                                                                   Entity* entity, int index,
                                                                   IComponent* component) {
    // Marks a delivery in _dispatchDepth, which the update paths test to refuse entity changes
    // made by observers.
    const DeliveryScope delivering(_dispatchDepth);
    for (Group* g : groups) {
        Group::Change change = g->pendingChange;
        if (change != Group::Change::None) {
            // Cleared before the call, so that the change is told once.
            g->pendingChange = Group::Change::None;
            g->Dispatch(change, entity, index, component);
        }
    }
}

[[gnu::always_inline]] inline void Context::OnComponentReplaced(Entity* entity, int index,
                                                                IComponent* previous,
                                                                IComponent* current) {
    // A replace changes no membership: only groups that someone listens to hear of it, and
    // only if the entity is a member (the component is held before and after, so the group's
    // members are what its matcher says now).
    const int slot = entity->slot();
    const Group* checked = nullptr;
    bool member = false;
    const ComponentIndexRecord& record = entity->_pools[index];
    // Walks read the new instance, also those an observer below may make.
    if (record.memberColumnCount != 0) [[unlikely]] {
        SetMemberColumns(record, slot, current);
    }
    const ReplaceListener* const end = record.replaceListeners + record.replaceListenerCount;
    for (const ReplaceListener* at = record.replaceListeners; at != end; ++at) {
        const ReplaceListener& l = *at;
        // Listeners of one group are adjacent, so membership is looked up once per group:
        // listeners of groups A, A, B cost two lookups, not three.
        if (l.group != checked) {
            checked = l.group;
            member = l.group->_entities.ContainsSlot(slot);
        }
        if (!member) {
            continue;
        }
        if (l.collector != nullptr) {
            // A replace is a removal and an addition at once.
            if (_trackerCountsCollectors) [[unlikely]] {
                l.collector->Collect(entity);
            } else {
                l.collector->CollectUnretained(entity, slot);
            }
        } else {
            // Counts in a depth of its own, so the _dispatchDepth test does not refuse component
            // changes made by a replace observer.
            const DeliveryScope delivering(_replaceNoticeDepth);
            l.observer->OnEntityReplaced(*l.group, entity, index, previous, current);
        }
    }
}

void Entity::NotifyReplaced(int index, IComponent* previous, IComponent* current) {
    _context->OnComponentReplaced(this, index, previous, current);
}

void Entity::NotifyAdded(int index, IComponent* component) {
    _context->UpdateGroupsAddedOrRemoved<false>(this, index, component, nullptr);
}

// Kept names an instance that must not be recycled: if it is the removed one, observers still hear
// of the removal but the pool does not get it.
void Entity::NotifyRemoved(int index, IComponent* component, const IComponent* kept) {
    _context->UpdateGroupsAddedOrRemoved<true>(this, index, component,
                                               component != kept ? component : nullptr);
}

// Beside the groups' updates, so that a destroy keeps its removals in one loop.
[[gnu::always_inline]] inline void Entity::RemoveEachOf(uint64_t& bits, int firstIndex) {
    // Takes the lowest set bit each time: bits 10100 give index firstIndex + 2, then 10000 gives
    // firstIndex + 4. Bits refers to the entity's own word, so the cell and bit must be cleared
    // before the groups test the entity.
    while (bits != 0) {
        const int index = firstIndex + std::countr_zero(bits);
        IComponent*& cell = Cell(index);
        IComponent* previous = cell;
        cell = nullptr;
        bits &= bits - 1;
        _context->UpdateGroupsAddedOrRemoved<true>(this, index, previous, previous);
    }
}

// Word 0 of _presentOwn begins at index 128, after the two inline words: its bit 2 is 0 + 2 words
// of 64, plus 2, so index 130.
void Entity::RemoveEachBeyond128() {
    for (size_t word = 0; word < _presentOwn.size(); ++word) {
        RemoveEachOf(_presentOwn[word], static_cast<int>(word + 2) * 64);
    }
}

[[gnu::always_inline]] inline void Entity::RemoveEachComponent() {
    // In index order; each removal clears its bit before the groups hear of it.
#pragma GCC unroll 1
    for (int word = 0; word < 2; ++word) {
        RemoveEachOf(_presentInline[word], word * 64);
    }
    if (!_presentOwn.empty()) [[unlikely]] {
        RemoveEachBeyond128();
    }
}

void Entity::RemoveAllComponents() {
    RemoveEachComponent();
}

// Takes the entity off the living list, empties it while it still counts as enabled, so groups and
// observers see ordinary removals, then disables it and gives up the context's hold. It ends on
// the free list or, while someone still holds it, in _retained.
[[gnu::always_inline]] inline void Context::DestroyEntity(Entity* entity) {
    _alive.Remove(entity);
    _snapshot.Invalidate();
    entity->RemoveEachComponent();
    entity->_enabled = false;
    if (!_groupsOfNoComponents.empty()) [[unlikely]] {
        LeaveGroupsOfNoComponents(entity);
    }
    if (entity->_hasCustomTracker) [[unlikely]] {
        // A count of 1 is the context's own hold. With other holders the entity is listed as
        // retained before the release, so OnEntityReleased finds it there once the last of them
        // lets go.
        if (entity->retainCount() != 1) {
            _retained.Add(entity);
        }
        entity->Release(this);
        return;
    }
    // Nothing can collect it any more: the collectors holding it now are all there will be.
    // The count is 0 for every entity that is not destroyed and held, so only a hold is written.
    int held = 0;
    if (!_busyCollectors.empty()) [[unlikely]] {
        // Counted now, while the busy collectors can still be asked; OnCollectorCleared counts
        // this number down.
        held = BusyCollectorsHolding(entity);
        if (held != 0) {
            _destroyedHolds[static_cast<size_t>(entity->_slot)] = held;
        }
    }
    if (!entity->_heldByContext) [[unlikely]] {
        entity->ThrowCannotRelease(this);
    }
    entity->_heldByContext = false;
    // Both kinds of holder are checked: owners through the entity's flag, collectors through the
    // count, because the default tracker records nothing in the entity for a collector.
    if (!entity->_hasOwners && held == 0) {
        // Nobody else holds it: straight back to the free list, its owners already none.
        _reusable.push_back(entity);
    } else {
        _retained.Add(entity);
    }
}

void Entity::Destroy() {
    // Catches a second destroy, which could otherwise put the entity on the free list twice and
    // hand it out as two entities.
    if (!_enabled) [[unlikely]] {
        ThrowNotEnabled("destroy", -1);
    }
    _context->DestroyEntity(this);
}

}  // namespace Brindlewood::Engine

#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/ecs/Entity.h"
#include "engine/ecs/Matcher.h"
#include "engine/ecs/WalkRow.h"

namespace Brindlewood::Engine {

// Room for the members of a typical group or collector and for the slots of a context's
// entities during a level, so that play does not grow them.
inline constexpr size_t kInitialEntitySlots = 256;
inline constexpr size_t kInitialMembers = 16;

// An unordered set of entities of one context with O(1) add, remove and lookup, keyed by the
// entities' storage slots. Members are listed in the order they were added until one is
// removed (the last member then takes the removed member's place; its slot is read off the
// entity, which costs less than keeping the members' slots in a list of their own).
// A group's slot table is grown by its context whenever the context makes room for more entity
// objects (see Group::MakeRoom), so recycled entities never allocate here and a group's changes
// index the table without a check (AddInRoom, RemoveSlotInRoom). The members' list grows only
// as members join, so what a walk or an iteration over the members reads stays where it is
// while other entities are made.
//
// The set can also keep walk lists: for some component indices its members all hold, a row per
// member, in member order, holding a copy of each plain component at those indices and a pointer
// to the instance of any other (see WalkRow), so that a walk reads one packed list without
// touching the entity objects or their cells. A walk list is made the first time it is asked for
// and kept current from then on (by the set as members join and leave, by the context when a
// member's component is replaced), so a set nobody walks pays nothing for it. The lists share
// one count and one room, so a change keeps them in step with a single check.
class EntitySet {
public:
    EntitySet() {
        Grow(kInitialEntitySlots - 1);
        Reserve(kInitialMembers);
    }
    EntitySet(const EntitySet&) = delete;
    EntitySet& operator=(const EntitySet&) = delete;

    std::span<Entity* const> items() const { return {_items.get(), _size}; }
    int size() const { return static_cast<int>(_size); }
    bool empty() const { return _size == 0; }

    bool Contains(const Entity* entity) const { return ContainsSlot(entity->slot()); }
    bool ContainsSlot(int slot) const {
        const auto s = static_cast<size_t>(slot);
        return s < _slotCount && _positionBySlot[s] >= 0;
    }
    // ContainsSlot, for a slot the slot table has room for (see MakeRoom).
    [[nodiscard]] bool ContainsSlotInRoom(int slot) const {
        return _positionBySlot[static_cast<size_t>(slot)] >= 0;
    }
    [[gnu::always_inline]] bool Add(Entity* entity) { return Add(entity, entity->slot()); }
    // The same, with the entity's slot already at hand.
    [[gnu::always_inline]] bool Add(Entity* entity, int slot) {
        if (static_cast<size_t>(slot) >= _slotCount) [[unlikely]] {
            Grow(static_cast<size_t>(slot));
        }
        return AddInRoom(entity, slot);
    }
    // Add, for a slot the slot table has room for (see MakeRoom).
    [[gnu::always_inline]] bool AddInRoom(Entity* entity, int slot) {
        const auto s = static_cast<size_t>(slot);
        if (_positionBySlot[s] >= 0) {
            return false;
        }
        const size_t at = _size;
        if (at >= _plainJoinRoom) [[unlikely]] {
            JoinGrowingOrListing(entity, at);
        }
        // Each list's address read once: the stores below cannot move them.
        int* const positions = _positionBySlot.get();
        Entity** const items = _items.get();
        positions[s] = static_cast<int>(at);
        items[at] = entity;
        _size = at + 1;
        return true;
    }
    // Whether a member can join, and one leave, without a call (see _plainJoinRoom).
    [[nodiscard]] bool joinsWithoutCalls() const { return _size < _plainJoinRoom; }
    [[nodiscard]] bool leavesWithoutCalls() const { return _walkListCount == 0; }
    [[gnu::always_inline]] bool Remove(const Entity* entity) { return RemoveSlot(entity->slot()); }
    // Takes out the member at this slot; false when there is none.
    [[gnu::always_inline]] bool RemoveSlot(int slot) {
        return static_cast<size_t>(slot) < _slotCount && RemoveSlotInRoom(slot);
    }
    // RemoveSlot, for a slot the slot table has room for (see MakeRoom).
    [[gnu::always_inline]] bool RemoveSlotInRoom(int slot) {
        const auto s = static_cast<size_t>(slot);
        int* const positions = _positionBySlot.get();
        if (positions[s] < 0) {
            return false;
        }
        Entity** const items = _items.get();
        const auto position = static_cast<size_t>(positions[s]);
        const size_t last = _size - 1;
        Entity* const lastEntity = items[last];
        const int lastSlot = lastEntity->slot();
        items[position] = lastEntity;
        positions[static_cast<size_t>(lastSlot)] = static_cast<int>(position);
        positions[s] = -1;
        _size = last;
        if (_walkListCount != 0) [[unlikely]] {
            MoveWalked(last, position);
        }
        return true;
    }
    // Room in the slot table for every slot below `slots`.
    void MakeRoom(size_t slots) {
        if (slots > _slotCount) {
            Grow(slots - 1);
        }
    }
    // The rows of the walk list of these indices: a row per member in the order of items().
    // nullptr until made.
    [[nodiscard]] const std::byte* FindWalkRows(const IndexBits& walked) const {
        for (size_t k = 0; k < _walkListCount; ++k) {
            const WalkList& l = _walkLists[k];
            if (walked.key != 0 ? l.key == walked.key
                                : std::equal(walked.indices.begin(), walked.indices.end(),
                                             l.indices.begin(), l.indices.end())) {
                return l.rows.get();
            }
        }
        return nullptr;
    }
    // Makes the walk list of this shape, whose components every member must hold, as the last
    // of the walk lists; it is kept current from then on (the context hands a member's replaced
    // instance to SetMemberComponent). The shape must outlive the set.
    const std::byte* MakeWalkList(const WalkShape& shape);
    [[nodiscard]] size_t walkListCount() const { return _walkListCount; }
    // The first walk list's key (IndexBits::key, 0 when none or wider) and rows, for a walk
    // to find it in one read.
    [[nodiscard]] uint64_t firstWalkKey() const { return _firstWalkKey; }
    [[nodiscard]] const std::byte* firstWalkRows() const { return _firstWalkRows; }
    // The member at this slot now holds `component` at column `column` of walk list `list`;
    // nothing when the slot's entity is not a member.
    void SetMemberComponent(int slot, size_t list, size_t column, IComponent* component) {
        const int position = _positionBySlot[static_cast<size_t>(slot)];
        if (position >= 0) {
            _walkLists[list].Write(static_cast<size_t>(position), column, component);
        }
    }

private:
    // Room for slots up to and including `slot`.
    void Grow(size_t slot);
    void Reserve(size_t capacity);
    // Makes room for the member joining at `at` and writes it into every walk list.
    [[gnu::noinline]] void JoinGrowingOrListing(const Entity* entity, size_t at);
    // _plainJoinRoom, after the room or the walk lists changed.
    void UpdatePlainJoinRoom() { _plainJoinRoom = _walkListCount == 0 ? _capacity : 0; }
    // Moves the member at `from` to `to` in every walk list.
    [[gnu::noinline]] void MoveWalked(size_t from, size_t to);

    struct WalkList {
        uint64_t key;  // IndexBits::key
        std::vector<int> indices;
        const WalkShape* shape;
        std::unique_ptr<std::byte[]> rows;  // shape->rowBytes each
        [[nodiscard]] std::byte* Row(size_t at) const { return &rows[at * shape->rowBytes]; }
        void Write(size_t at, size_t column, const IComponent* instance) const {
            const WalkColumn& c = shape->columns[column];
            c.write(Row(at) + c.offset, instance);
        }
        // Row `at` made from this entity's cells.
        void Fill(const Entity* entity, size_t at) const;
        // Row `to` made a copy of row `from` of `source` (this list or the one it grows from).
        void CopyRow(const WalkList& source, size_t from, size_t to) const;
    };

    // Read by every change: the members' lists, their count and room, the slot table.
    std::unique_ptr<Entity*[]> _items;
    size_t _size = 0;
    size_t _capacity = 0;
    // A member joining below this needs no call: the room while there are no walk lists, else 0.
    size_t _plainJoinRoom = 0;
    std::unique_ptr<int[]> _positionBySlot;  // -1 where the slot's entity is not a member
    size_t _slotCount = 0;
    // Made rarely (once per kind of walk), so the list is exactly as long as it needs to be.
    std::unique_ptr<WalkList[]> _walkLists;
    size_t _walkListCount = 0;
    // The first walk list's key and rows, kept here so that a walk finds them one step sooner.
    uint64_t _firstWalkKey = 0;
    const std::byte* _firstWalkRows = nullptr;
};

// The entities a collector holds: each once, in the order first added. Membership is a mark
// per entity slot equal to the list's current generation, so emptying the list is a new
// generation and touches no entity. Nothing is ever taken out on its own. The groups a collector
// listens to keep room in its slot table for every entity of their context (Group::MakeRoom).
class MarkedEntityList {
public:
    MarkedEntityList() {
        Grow(kInitialEntitySlots - 1);
        Reserve(kInitialMembers);
    }
    MarkedEntityList(const MarkedEntityList&) = delete;
    MarkedEntityList& operator=(const MarkedEntityList&) = delete;

    std::span<Entity* const> items() const { return {_items.get(), _size}; }
    int size() const { return static_cast<int>(_size); }
    bool empty() const { return _size == 0; }

    bool Contains(const Entity* entity) const {
        const auto s = static_cast<size_t>(entity->slot());
        return s < _slotCount && _markBySlot[s] == _generation;
    }
    // Adds the entity at this slot unless it is held already; true when it was added. The slot
    // table must have room for the slot (see MakeRoom).
    [[gnu::always_inline]] bool AddInRoom(Entity* entity, int slot) {
        const auto s = static_cast<size_t>(slot);
        uint32_t& mark = _markBySlot[s];
        const uint32_t generation = _generation;
        if (mark == generation) {
            return false;
        }
        mark = generation;
        const size_t at = _size;
        if (at == _capacity) [[unlikely]] {
            Reserve(_capacity * 2);
        }
        _items[at] = entity;
        _size = at + 1;
        return true;
    }
    // Whether an add needs no call: the list holds some already (the collector is busy) and
    // has room for one more.
    [[nodiscard]] bool addsWithoutCalls() const { return _size - 1 < _capacity - 1; }
    // AddInRoom, while addsWithoutCalls().
    [[gnu::always_inline]] void AddInRoomWithoutCalls(Entity* entity, int slot) {
        uint32_t& mark = _markBySlot[static_cast<size_t>(slot)];
        if (mark != _generation) {
            mark = _generation;
            _items[_size++] = entity;
        }
    }
    // Room in the slot table for every slot below `slots`.
    void MakeRoom(size_t slots) {
        if (slots > _slotCount) {
            Grow(slots - 1);
        }
    }
    void Clear() {
        _size = 0;
        if (++_generation == 0) [[unlikely]] {
            std::fill_n(_markBySlot.get(), _slotCount, 0);
            _generation = 1;
        }
    }

private:
    // Room for slots up to and including `slot`.
    void Grow(size_t slot);
    void Reserve(size_t capacity);

    std::unique_ptr<uint32_t[]> _markBySlot;
    size_t _slotCount = 0;
    std::unique_ptr<Entity*[]> _items;
    size_t _size = 0;
    size_t _capacity = 0;
    uint32_t _generation = 1;
};

}  // namespace Brindlewood::Engine

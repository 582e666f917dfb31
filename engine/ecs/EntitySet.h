#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/ecs/Entity.h"
#include "engine/ecs/Matcher.h"

namespace Brindlewood::Engine {

// Room for the slots of a context's entities during a level, so that play does not grow them.
inline constexpr size_t kInitialEntitySlots = 256;

// An unordered set of entities of one context with O(1) add, remove and lookup, keyed by the
// entities' storage slots. Members are listed in the order they were added until one is
// removed (the last member then takes the removed member's place; its slot is read off the
// entity, which costs less than keeping the members' slots in a list of their own).
// A group's slot table is grown by its context whenever the context makes room for more entity
// objects (see Group::MakeRoom), so recycled entities never allocate here and a group's changes
// index the table without a check (AddInRoom, RemoveSlotInRoom). There is a member per slot at
// most, so the members' list grows with the slot table and an add never checks for room. The set can also keep walk
// lists: for some component indices its members all hold, a row per member of its instances at
// those indices, in member order, so that a walk reads one packed list and the instances without
// touching the entity objects or their cells. A walk list is made the first time it is asked for
// and kept current from then on (by the set as members join and leave, by the context when a
// member's component is replaced), so a set nobody walks pays nothing for it. The lists share
// one count and one room, so a change keeps them in step with a single check.
class EntitySet {
public:
    EntitySet() { Grow(kInitialEntitySlots - 1); }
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
        const size_t at = _size;  // below _capacity: the slot is not a member yet
        // Each list's address read once: the stores below cannot move them.
        int* const positions = _positionBySlot.get();
        Entity** const items = _items.get();
        positions[s] = static_cast<int>(at);
        items[at] = entity;
        _size = at + 1;
        if (_walkListCount != 0) [[unlikely]] {
            ListWalked(entity, at);
        }
        return true;
    }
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
    // The walk list of these indices: a row per member in the order of items(), the instances
    // of a row in the order of the indices. nullptr until made.
    [[nodiscard]] IComponent* const* FindWalkRows(const IndexBits& walked) const {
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
    // Makes the walk list of these indices, which every member must hold, as the last of the
    // walk lists; it is kept current from then on (the context hands a member's replaced
    // instance to SetMemberComponent).
    IComponent* const* MakeWalkList(const IndexBits& walked);
    [[nodiscard]] size_t walkListCount() const { return _walkListCount; }
    // The first walk list's key (IndexBits::key, 0 when none or wider) and rows, for a walk
    // to find it in one read.
    [[nodiscard]] uint64_t firstWalkKey() const { return _firstWalkKey; }
    [[nodiscard]] IComponent* const* firstWalkRows() const { return _firstWalkRows; }
    // The member at this slot now holds `component` at column `column` of walk list `list`;
    // nothing when the slot's entity is not a member.
    void SetMemberComponent(int slot, size_t list, size_t column, IComponent* component) {
        const int position = _positionBySlot[static_cast<size_t>(slot)];
        if (position >= 0) {
            WalkList& l = _walkLists[list];
            l.rows[static_cast<size_t>(position) * l.width() + column] = component;
        }
    }

private:
    // Room for slots up to and including `slot`, and for a member at each.
    void Grow(size_t slot);
    void Reserve(size_t capacity);
    // Writes the new member at `at` into every walk list.
    [[gnu::noinline]] void ListWalked(const Entity* entity, size_t at);
    // Moves the member at `from` to `to` in every walk list.
    [[gnu::noinline]] void MoveWalked(size_t from, size_t to);

    struct WalkList {
        uint64_t key;  // IndexBits::key
        std::vector<int> indices;
        std::unique_ptr<IComponent*[]> rows;
        [[nodiscard]] size_t width() const { return indices.size(); }
        // Row `at` made from this entity's cells.
        void Fill(const Entity* entity, size_t at);
    };

    // Read by every change: the members' lists, their count and room, the slot table.
    std::unique_ptr<Entity*[]> _items;
    size_t _size = 0;
    size_t _capacity = 0;
    std::unique_ptr<int[]> _positionBySlot;  // -1 where the slot's entity is not a member
    size_t _slotCount = 0;
    // Made rarely (once per kind of walk), so the list is exactly as long as it needs to be.
    std::unique_ptr<WalkList[]> _walkLists;
    size_t _walkListCount = 0;
    // The first walk list's key and rows, kept here so that a walk finds them one step sooner.
    uint64_t _firstWalkKey = 0;
    IComponent* const* _firstWalkRows = nullptr;
};

// The entities a collector holds: each once, in the order first added. Membership is a mark
// per entity slot equal to the list's current generation, so emptying the list is a new
// generation and touches no entity. Nothing is ever taken out on its own. The groups a collector
// listens to keep room in its slot table for every entity of their context (Group::MakeRoom),
// and the list has room for an entity per slot.
class MarkedEntityList {
public:
    MarkedEntityList() { Grow(kInitialEntitySlots - 1); }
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
        const size_t at = _size;  // below _capacity: each slot is held once at most
        _items[at] = entity;
        _size = at + 1;
        return true;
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
    // Room for slots up to and including `slot`, and for an entity at each.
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

#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/ecs/Entity.h"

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
// index the table without a check (AddInRoom, RemoveSlotInRoom). The set can also keep, for a
// component index its members all hold, a column of their component instances in member order,
// so that a walk reads the instances without touching the entity objects or their cells: a
// column is made the first time it is asked for and kept current from then on (by the set as
// members join and leave, by the context when a member's component is replaced), so a set
// nobody walks pays nothing for it. The lists share one count and one room, so a change keeps
// them in step with a single check.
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
        if (at == _capacity) [[unlikely]] {
            Reserve(_capacity * 2);
        }
        // Each list's address read once: the stores below cannot move them.
        int* const positions = _positionBySlot.get();
        Entity** const items = _items.get();
        positions[s] = static_cast<int>(at);
        items[at] = entity;
        _size = at + 1;
        if (_columnCount != 0) [[unlikely]] {
            IComponent* const* const cells = entity->cells();
            for (size_t k = 0; k < _columnCount; ++k) {
                _columns[k].components[at] = cells[_columns[k].cell];
            }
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
        if (_columnCount != 0) [[unlikely]] {
            for (size_t k = 0; k < _columnCount; ++k) {
                IComponent** const components = _columns[k].components.get();
                components[position] = components[last];
            }
        }
        return true;
    }
    // Room in the slot table for every slot below `slots`.
    void MakeRoom(size_t slots) {
        if (slots > _slotCount) {
            Grow(slots - 1);
        }
    }
    // The members' instances of the component at index, in the order of items(); every member
    // must hold one. Made when first asked for (made is then set), kept current from then on:
    // the context hands a member's replaced instance to SetMemberComponent.
    [[gnu::always_inline]] IComponent* const* Column(int index, bool& made) {
        const size_t cell = static_cast<size_t>(index) * Entity::kBlockSlots;
        const MemberColumn* const end = _columns.get() + _columnCount;
        for (const MemberColumn* c = _columns.get(); c != end; ++c) {
            if (c->cell == cell) [[likely]] {
                return c->components.get();
            }
        }
        made = true;
        return MakeColumn(cell);
    }
    // The columns made so far, in the order made.
    [[nodiscard]] size_t columnCount() const { return _columnCount; }
    [[nodiscard]] int columnIndex(size_t column) const {
        return static_cast<int>(_columns[column].cell / Entity::kBlockSlots);
    }
    // The member at this slot now holds `component` at the index of the column; nothing when
    // the slot's entity is not a member.
    void SetMemberComponent(int slot, size_t column, IComponent* component) {
        const int position = _positionBySlot[static_cast<size_t>(slot)];
        if (position >= 0) {
            _columns[column].components[static_cast<size_t>(position)] = component;
        }
    }

private:
    // Room for slots up to and including `slot`.
    void Grow(size_t slot);
    void Reserve(size_t capacity);
    [[gnu::noinline]] IComponent* const* MakeColumn(size_t cell);

    struct MemberColumn {
        size_t cell;  // the component's cell from a member's Entity::cells()
        std::unique_ptr<IComponent*[]> components;
    };

    // Read by every change: the members' lists, their count and room, the slot table.
    std::unique_ptr<Entity*[]> _items;
    size_t _size = 0;
    size_t _capacity = 0;
    std::unique_ptr<int[]> _positionBySlot;  // -1 where the slot's entity is not a member
    size_t _slotCount = 0;
    // Made rarely (once per walked index), so the list is exactly as long as it needs to be.
    std::unique_ptr<MemberColumn[]> _columns;
    size_t _columnCount = 0;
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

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
// removed (the last member then takes the removed member's place). Beside the members the set
// keeps their slots in the same order, so that removing or clearing reads no entity object.
// Slot tables grow only when the context makes more entity objects than they have room for,
// so recycled entities never allocate here. A set made with keepCells can also list where each
// member's component cells are, in the same order, so a walk can read the components without
// touching the entity objects; the list is made the first time it is asked for (its room is
// kept from the start) and kept current from then on, so a set nobody walks pays nothing for
// it. The lists share one count and one room, so a change keeps them in step with a single
// check.
class EntitySet {
public:
    explicit EntitySet(bool keepCells = false)
        : _positionBySlot(kInitialEntitySlots, -1), _keepCells(keepCells) {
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
        return s < _positionBySlot.size() && _positionBySlot[s] >= 0;
    }
    [[gnu::always_inline]] bool Add(Entity* entity) {
        const int slot = entity->slot();
        const auto s = static_cast<size_t>(slot);
        if (s < _positionBySlot.size()) {
            if (_positionBySlot[s] >= 0) {
                return false;
            }
        } else {
            Grow(s);
        }
        if (_size == _capacity) [[unlikely]] {
            Reserve(_capacity * 2);
        }
        const size_t at = _size++;
        _positionBySlot[s] = static_cast<int>(at);
        _items[at] = entity;
        _slots[at] = slot;
        if (_cellsListed) {
            _cells[at] = entity->cells();
        }
        return true;
    }
    [[gnu::always_inline]] bool Remove(const Entity* entity) {
        const auto s = static_cast<size_t>(entity->slot());
        if (s >= _positionBySlot.size() || _positionBySlot[s] < 0) {
            return false;
        }
        const auto position = static_cast<size_t>(_positionBySlot[s]);
        const size_t last = --_size;
        const int lastSlot = _slots[last];
        _items[position] = _items[last];
        _slots[position] = lastSlot;
        _positionBySlot[static_cast<size_t>(lastSlot)] = static_cast<int>(position);
        _positionBySlot[s] = -1;
        if (_cellsListed) {
            _cells[position] = _cells[last];
        }
        return true;
    }
    void Clear();
    // Empties the set, handing each member and its slot to f in order; f may not change the
    // set. The set is empty afterwards even when f throws.
    template <class F>
    void ClearEach(F&& f) {
        size_t i = 0;
        try {
            for (; i < _size; ++i) {
                _positionBySlot[static_cast<size_t>(_slots[i])] = -1;
                f(_items[i], _slots[i]);
            }
        } catch (...) {
            Clear();
            throw;
        }
        _size = 0;
    }

    // The members' component cells (Entity::cells()), in the order of items(); empty unless
    // made with keepCells.
    std::span<IComponent* const* const> cells() const {
        if (!_keepCells) {
            return {};
        }
        if (!_cellsListed) [[unlikely]] {
            ListCells();
        }
        return {_cells.get(), _size};
    }

private:
    void Grow(size_t slot);
    void Reserve(size_t capacity);
    void ListCells() const;

    std::unique_ptr<Entity*[]> _items;
    std::unique_ptr<int[]> _slots;  // _slots[i] is _items[i]'s slot
    std::unique_ptr<IComponent* const*[]> _cells;
    size_t _size = 0;
    size_t _capacity = 0;
    std::vector<int> _positionBySlot;
    bool _keepCells;
    mutable bool _cellsListed = false;  // _cells is filled and kept current
};

// The entities a collector holds: each once, in the order first added. Membership is a mark
// per entity slot equal to the list's current generation, so emptying the list is a new
// generation and touches no entity. Nothing is ever taken out on its own.
class MarkedEntityList {
public:
    MarkedEntityList() : _markBySlot(kInitialEntitySlots, 0) { _items.reserve(kInitialMembers); }

    std::span<Entity* const> items() const { return _items; }
    int size() const { return static_cast<int>(_items.size()); }
    bool empty() const { return _items.empty(); }

    bool Contains(const Entity* entity) const {
        const auto s = static_cast<size_t>(entity->slot());
        return s < _markBySlot.size() && _markBySlot[s] == _generation;
    }
    [[gnu::always_inline]] bool Add(Entity* entity) {
        const auto s = static_cast<size_t>(entity->slot());
        if (s >= _markBySlot.size()) [[unlikely]] {
            Grow(s);
        }
        uint32_t& mark = _markBySlot[s];
        if (mark == _generation) {
            return false;
        }
        mark = _generation;
        _items.push_back(entity);
        return true;
    }
    void Clear() {
        _items.clear();
        if (++_generation == 0) [[unlikely]] {
            std::fill(_markBySlot.begin(), _markBySlot.end(), 0);
            _generation = 1;
        }
    }

private:
    void Grow(size_t slot);

    std::vector<Entity*> _items;
    std::vector<uint32_t> _markBySlot;
    uint32_t _generation = 1;
};

}  // namespace Brindlewood::Engine

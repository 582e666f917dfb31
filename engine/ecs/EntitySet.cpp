/*
 * Handles the rarer steps of the entity sets: growing their tables, listing cells and emptying.
 */
#include "engine/ecs/EntitySet.h"

#include <algorithm>

#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

void EntitySet::Grow(size_t slot) {
    // From 256 entries, slot 256 gives 512 and slot 900 gives 901; -1 means not a member.
    _positionBySlot.resize(std::max(slot + 1, _positionBySlot.size() * 2), -1);
}

void MarkedEntityList::Grow(size_t slot) {
    // The generation is never 0, so new slots read as unmarked.
    _markBySlot.resize(std::max(slot + 1, _markBySlot.size() * 2), 0);
}

void EntitySet::Reserve(size_t capacity) {
    auto items = std::make_unique<Entity*[]>(capacity);
    auto slots = std::make_unique<int[]>(capacity);
    std::copy_n(_items.get(), _size, items.get());
    std::copy_n(_slots.get(), _size, slots.get());
    if (_keepCells) {
        auto cells = std::make_unique<IComponent* const*[]>(capacity);
        // Unlisted cells hold nothing to copy, but need the room because ListCells writes without
        // checking capacity.
        if (_cellsListed) {
            std::copy_n(_cells.get(), _size, cells.get());
        }
        _cells = std::move(cells);
    }
    _items = std::move(items);
    _slots = std::move(slots);
    _capacity = capacity;
}

void EntitySet::ListCells() const {
    for (size_t i = 0; i < _size; ++i) {
        _cells[i] = _items[i]->cells();
    }
    _cellsListed = true;
}

void EntitySet::Clear() {
    for (size_t i = 0; i < _size; ++i) {
        _positionBySlot[static_cast<size_t>(_slots[i])] = -1;
    }
    _size = 0;
}

}  // namespace Brindlewood::Engine

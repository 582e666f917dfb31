#include "engine/ecs/EntitySet.h"

#include <algorithm>

#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

namespace {

// A slot table grown to hold `slot`: at least doubled, the new entries `empty`.
template <class T>
void GrowSlotTable(std::unique_ptr<T[]>& table, size_t& count, size_t slot, T empty) {
    const size_t grown = std::max(slot + 1, count * 2);
    auto bigger = std::make_unique<T[]>(grown);
    std::copy_n(table.get(), count, bigger.get());
    std::fill(bigger.get() + count, bigger.get() + grown, empty);
    table = std::move(bigger);
    count = grown;
}

}  // namespace

void EntitySet::Grow(size_t slot) {
    GrowSlotTable(_positionBySlot, _slotCount, slot, -1);
}

void MarkedEntityList::Grow(size_t slot) {
    GrowSlotTable(_markBySlot, _slotCount, slot, uint32_t{0});
}

void MarkedEntityList::Reserve(size_t capacity) {
    auto items = std::make_unique<Entity*[]>(capacity);
    std::copy_n(_items.get(), _size, items.get());
    _items = std::move(items);
    _capacity = capacity;
}

void EntitySet::Reserve(size_t capacity) {
    auto items = std::make_unique<Entity*[]>(capacity);
    std::copy_n(_items.get(), _size, items.get());
    if (_keepCells) {
        auto cells = std::make_unique<IComponent* const*[]>(capacity);
        if (_cellsListed) {
            std::copy_n(_cells.get(), _size, cells.get());
        }
        _cells = std::move(cells);
    }
    _items = std::move(items);
    _capacity = capacity;
}

void EntitySet::ListCells() const {
    for (size_t i = 0; i < _size; ++i) {
        _cells[i] = _items[i]->cells();
    }
    _cellsListed = true;
}

}  // namespace Brindlewood::Engine

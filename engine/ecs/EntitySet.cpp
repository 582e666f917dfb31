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
    for (size_t k = 0; k < _columnCount; ++k) {
        auto components = std::make_unique<IComponent*[]>(capacity);
        std::copy_n(_columns[k].components.get(), _size, components.get());
        _columns[k].components = std::move(components);
    }
    _items = std::move(items);
    _capacity = capacity;
}

IComponent* const* EntitySet::MakeColumn(size_t cell) {
    auto components = std::make_unique<IComponent*[]>(_capacity);
    for (size_t i = 0; i < _size; ++i) {
        components[i] = _items[i]->cells()[cell];
    }
    auto columns = std::make_unique<MemberColumn[]>(_columnCount + 1);
    std::move(_columns.get(), _columns.get() + _columnCount, columns.get());
    columns[_columnCount] = {cell, std::move(components)};
    _columns = std::move(columns);
    return _columns[_columnCount++].components.get();
}

}  // namespace Brindlewood::Engine

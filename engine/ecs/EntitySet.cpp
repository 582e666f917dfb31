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
    Reserve(_slotCount);
}

void MarkedEntityList::Grow(size_t slot) {
    GrowSlotTable(_markBySlot, _slotCount, slot, uint32_t{0});
    Reserve(_slotCount);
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
    for (size_t k = 0; k < _walkListCount; ++k) {
        WalkList& list = _walkLists[k];
        auto rows = std::make_unique<IComponent*[]>(capacity * list.width());
        std::copy_n(list.rows.get(), _size * list.width(), rows.get());
        list.rows = std::move(rows);
    }
    _items = std::move(items);
    _capacity = capacity;
    if (_walkListCount != 0) {
        _firstWalkRows = _walkLists[0].rows.get();
    }
}

void EntitySet::WalkList::Fill(const Entity* entity, size_t at) {
    IComponent* const* const cells = entity->cells();
    IComponent** const row = &rows[at * width()];
    for (size_t j = 0; j < indices.size(); ++j) {
        row[j] = cells[static_cast<size_t>(indices[j]) * Entity::kBlockSlots];
    }
}

void EntitySet::ListWalked(const Entity* entity, size_t at) {
    for (size_t k = 0; k < _walkListCount; ++k) {
        _walkLists[k].Fill(entity, at);
    }
}

void EntitySet::MoveWalked(size_t from, size_t to) {
    for (size_t k = 0; k < _walkListCount; ++k) {
        WalkList& list = _walkLists[k];
        std::copy_n(&list.rows[from * list.width()], list.width(), &list.rows[to * list.width()]);
    }
}

IComponent* const* EntitySet::MakeWalkList(const IndexBits& walked) {
    const std::span<const int> indices = walked.indices;
    auto lists = std::make_unique<WalkList[]>(_walkListCount + 1);
    std::move(_walkLists.get(), _walkLists.get() + _walkListCount, lists.get());
    WalkList& list = lists[_walkListCount];
    list.key = walked.key;
    list.indices.assign(indices.begin(), indices.end());
    list.rows = std::make_unique<IComponent*[]>(_capacity * list.width());
    for (size_t i = 0; i < _size; ++i) {
        list.Fill(_items[i], i);
    }
    _walkLists = std::move(lists);
    if (_walkListCount++ == 0) {
        _firstWalkKey = walked.key;
        _firstWalkRows = list.rows.get();
    }
    return list.rows.get();
}

}  // namespace Brindlewood::Engine

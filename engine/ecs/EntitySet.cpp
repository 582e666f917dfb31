/*
 * Grows the slot tables and member lists of both entity containers and keeps the packed walk rows
 * in step with the members. The inline adds and removes in the header call in here when a table or
 * list must grow, or when walk lists exist. Row i of a walk list belongs to member i, so a join, a
 * move or a growth has to treat the members and the rows alike.
 */
#include "engine/ecs/EntitySet.h"

#include <algorithm>

#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

namespace {

// A slot table grown to hold `slot`: at least doubled, the new entries `empty`.
template <class T>
void GrowSlotTable(std::unique_ptr<T[]>& table, size_t& count, size_t slot, T empty) {
    // With 256 entries, slot 300 gives 512 and slot 600 gives 601.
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
    // 0 means not held: generations start at 1 and skip 0 when they wrap.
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
    for (size_t k = 0; k < _walkListCount; ++k) {
        WalkList& list = _walkLists[k];
        WalkList grown{list.key,
                       {},
                       list.shape,
                       std::make_unique<std::byte[]>(capacity * list.shape->rowBytes)};
        for (size_t i = 0; i < _size; ++i) {
            grown.CopyRow(list, i, i);
        }
        list.rows = std::move(grown.rows);
    }
    _items = std::move(items);
    _capacity = capacity;
    UpdatePlainJoinRoom();
    // List 0 has just moved to a new buffer, so the cached pointer to its rows would dangle
    // without this.
    if (_walkListCount != 0) {
        _firstWalkRows = _walkLists[0].rows.get();
    }
}

void EntitySet::WalkList::Fill(const Entity* entity, size_t at) const {
    IComponent* const* const cells = entity->cells();
    std::byte* const row = Row(at);
    for (size_t j = 0; j < indices.size(); ++j) {
        const WalkColumn& c = shape->columns[j];
        // The components of one entity lie kBlockSlots cells apart, so index 3 is read from
        // cells[3 * kBlockSlots].
        c.write(row + c.offset, cells[static_cast<size_t>(indices[j]) * Entity::kBlockSlots]);
    }
}

void EntitySet::WalkList::CopyRow(const WalkList& source, size_t from, size_t to) const {
    const std::byte* const fromRow = source.Row(from);
    std::byte* const toRow = Row(to);
    for (const WalkColumn& c : shape->columns) {
        c.write(toRow + c.offset, c.read(fromRow + c.offset));
    }
}

// Reached when the list is full, and on every join once a walk list exists, because _plainJoinRoom
// is then 0. Growth comes first: Fill writes row `at`, which in a full list lies past the old
// buffer.
void EntitySet::JoinGrowingOrListing(const Entity* entity, size_t at) {
    if (at == _capacity) {
        Reserve(_capacity * 2);
    }
    for (size_t k = 0; k < _walkListCount; ++k) {
        _walkLists[k].Fill(entity, at);
    }
}

void EntitySet::MoveWalked(size_t from, size_t to) {
    if (from == to) {
        return;  // the last member left
    }
    for (size_t k = 0; k < _walkListCount; ++k) {
        _walkLists[k].CopyRow(_walkLists[k], from, to);
    }
}

const std::byte* EntitySet::MakeWalkList(const WalkShape& shape) {
    const std::span<const int> indices = shape.walked.indices;
    auto lists = std::make_unique<WalkList[]>(_walkListCount + 1);
    // Moving a WalkList hands over its buffer without copying rows, so _firstWalkRows stays valid.
    std::move(_walkLists.get(), _walkLists.get() + _walkListCount, lists.get());
    WalkList& list = lists[_walkListCount];
    list.key = shape.walked.key;
    list.indices.assign(indices.begin(), indices.end());
    list.shape = &shape;
    // Sized by capacity, not by size, so that later joins fit until Reserve replaces the buffer.
    list.rows = std::make_unique<std::byte[]>(_capacity * shape.rowBytes);
    for (size_t i = 0; i < _size; ++i) {
        list.Fill(_items[i], i);
    }
    _walkLists = std::move(lists);
    if (_walkListCount++ == 0) {
        _firstWalkKey = shape.walked.key;
        _firstWalkRows = list.rows.get();
    }
    UpdatePlainJoinRoom();
    return list.rows.get();
}

}  // namespace Brindlewood::Engine

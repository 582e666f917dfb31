#include "engine/ecs/EntitySet.h"

#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

bool EntitySet::Contains(const Entity* entity) const {
    auto slot = static_cast<size_t>(entity->slot());
    return slot < _positionBySlot.size() && _positionBySlot[slot] >= 0;
}

bool EntitySet::Add(Entity* entity) {
    auto slot = static_cast<size_t>(entity->slot());
    if (slot >= _positionBySlot.size()) {
        _positionBySlot.resize(slot + 1 < 64 ? 64 : (slot + 1) * 2, -1);
    } else if (_positionBySlot[slot] >= 0) {
        return false;
    }
    _positionBySlot[slot] = static_cast<int>(_items.size());
    _items.push_back(entity);
    return true;
}

bool EntitySet::Remove(Entity* entity) {
    auto slot = static_cast<size_t>(entity->slot());
    if (slot >= _positionBySlot.size() || _positionBySlot[slot] < 0) {
        return false;
    }
    int position = _positionBySlot[slot];
    Entity* last = _items.back();
    _items[position] = last;
    _positionBySlot[static_cast<size_t>(last->slot())] = position;
    _items.pop_back();
    _positionBySlot[slot] = -1;
    return true;
}

void EntitySet::Clear() {
    for (Entity* e : _items) {
        _positionBySlot[static_cast<size_t>(e->slot())] = -1;
    }
    _items.clear();
}

}  // namespace Brindlewood::Engine

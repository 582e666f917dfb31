#include "engine/ecs/EntitySet.h"

#include <algorithm>

#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

void EntitySet::Grow(size_t slot) {
    _positionBySlot.resize(std::max(slot + 1, _positionBySlot.size() * 2), -1);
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

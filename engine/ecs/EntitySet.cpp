#include "engine/ecs/EntitySet.h"

#include <algorithm>

#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

void EntitySet::Grow(size_t slot) {
    _positionBySlot.resize(std::max(slot + 1, _positionBySlot.size() * 2), -1);
}

void MarkedEntityList::Grow(size_t slot) {
    _markBySlot.resize(std::max(slot + 1, _markBySlot.size() * 2), 0);
}

void EntitySet::Clear() {
    for (int slot : _slots) {
        _positionBySlot[static_cast<size_t>(slot)] = -1;
    }
    _items.clear();
    _slots.clear();
    _cells.clear();
}

}  // namespace Brindlewood::Engine

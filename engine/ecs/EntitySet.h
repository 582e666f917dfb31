#pragma once

#include <span>
#include <vector>

#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

// An unordered set of entities of one context with O(1) add, remove and lookup, keyed by the
// entities' storage slots. Members are listed in the order they were added until one is
// removed (the last member then takes the removed member's place). Slot tables grow only when
// the context makes more entity objects than they have room for, so recycled entities never
// allocate here.
class EntitySet {
public:
    // Room for the members of a typical group or collector and for the slots of a context's
    // entities during a level, so that play does not grow it.
    EntitySet() : _positionBySlot(kInitialSlots, -1) { _items.reserve(16); }

    bool Contains(const Entity* entity) const {
        auto slot = static_cast<size_t>(entity->slot());
        return slot < _positionBySlot.size() && _positionBySlot[slot] >= 0;
    }
    bool Add(Entity* entity) {
        auto slot = static_cast<size_t>(entity->slot());
        if (slot < _positionBySlot.size()) {
            if (_positionBySlot[slot] >= 0) {
                return false;
            }
        } else {
            Grow(slot);
        }
        _positionBySlot[slot] = static_cast<int>(_items.size());
        _items.push_back(entity);
        return true;
    }
    bool Remove(Entity* entity) {
        auto slot = static_cast<size_t>(entity->slot());
        if (slot >= _positionBySlot.size() || _positionBySlot[slot] < 0) {
            return false;
        }
        const int position = _positionBySlot[slot];
        Entity* last = _items.back();
        _items[static_cast<size_t>(position)] = last;
        _positionBySlot[static_cast<size_t>(last->slot())] = position;
        _items.pop_back();
        _positionBySlot[slot] = -1;
        return true;
    }
    void Clear();
    // Empties the set, handing each member to f in order; f may not change the set. The set
    // is empty afterwards even when f throws.
    template <class F>
    void ClearEach(F&& f) {
        size_t i = 0;
        try {
            for (; i < _items.size(); ++i) {
                _positionBySlot[static_cast<size_t>(_items[i]->slot())] = -1;
                f(_items[i]);
            }
        } catch (...) {
            Clear();
            throw;
        }
        _items.clear();
    }

    std::span<Entity* const> items() const { return _items; }
    int size() const { return static_cast<int>(_items.size()); }
    bool empty() const { return _items.empty(); }

private:
    static constexpr size_t kInitialSlots = 256;

    void Grow(size_t slot);

    std::vector<Entity*> _items;
    std::vector<int> _positionBySlot;
};

}  // namespace Brindlewood::Engine

#pragma once

#include <cstdint>
#include <vector>

namespace Brindlewood::Engine {

// Takes a slot of a list (vector or deque) for a new entry: a freed one if there is one, else a new one at the end. Slots
// are reused rather than erased, so handles that name a slot by index (and generation) stay
// cheap to check and a steady frame allocates nothing.
template <class Slots>
uint32_t TakeSlot(Slots& slots, std::vector<uint32_t>& freeSlots) {
    if (!freeSlots.empty()) {
        const uint32_t index = freeSlots.back();
        freeSlots.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

}  // namespace Brindlewood::Engine

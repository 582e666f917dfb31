#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/ecs/Component.h"

namespace Brindlewood::Engine {

// The recycled instances of one component index, as a stack. Room is kept ready (the context
// reserves it up front), so handing an instance out and taking one back are a few inline
// instructions on every add, replace and remove; only outgrowing the room calls out.
class ComponentPool {
public:
    ComponentPool() = default;
    ComponentPool(ComponentPool&&) noexcept = default;
    ComponentPool& operator=(ComponentPool&&) noexcept = default;

    [[nodiscard]] size_t size() const { return _size; }
    [[nodiscard]] bool empty() const { return _size == 0; }
    [[nodiscard]] IComponent* back() const { return _items[_size - 1]; }
    [[nodiscard]] IComponent** begin() { return _items.get(); }
    [[nodiscard]] IComponent** end() { return _items.get() + _size; }
    [[nodiscard]] IComponent* const* begin() const { return _items.get(); }
    [[nodiscard]] IComponent* const* end() const { return _items.get() + _size; }

    [[nodiscard]] bool hasRoom() const { return _size != _capacity; }
    // push_back, when the pool has room.
    [[gnu::always_inline]] void PushInRoom(IComponent* component) { _items[_size++] = component; }
    [[gnu::always_inline]] void push_back(IComponent* component) {
        if (!hasRoom()) [[unlikely]] {
            Grow(_size + 1);
        }
        PushInRoom(component);
    }
    // The top instance, taken off; the pool must not be empty.
    [[gnu::always_inline]] IComponent* Take() { return _items[--_size]; }
    void clear() { _size = 0; }
    void reserve(size_t count) {
        if (count > _capacity) {
            Grow(count);
        }
    }

private:
    void Grow(size_t atLeast);

    std::unique_ptr<IComponent*[]> _items;
    size_t _size = 0;
    size_t _capacity = 0;
};

class Collector;
class Group;
class IGroupObserver;

// Who hears of a replace at an index: an observer of a group over it.
struct ReplaceListener {
    Group* group;
    Collector* collector;  // or
    IGroupObserver* observer;
};

class EntitySet;

// A column of a group's walk list (see EntitySet): its members' components at an index, which
// a replace at the index keeps current.
struct MemberColumnRef {
    EntitySet* members;
    size_t list;
    size_t column;
};

// What a context keeps per component index, reached by each entity in one step from itself:
// the index's recycled instances (the record is that pool) and, for a change at the index,
// the first groups over it themselves, so that a change reaches a group one load after the
// record.
struct alignas(64) ComponentIndexRecord : ComponentPool {
    static constexpr size_t kInlineGroups = 8;

    uint32_t groupCount = 0;  // every group over the index
    // Everyone listening to the index's groups is a collector that records nothing in the
    // entity.
    bool collectorsOnly = true;
    // Collectors only, and the groups are all below: a change can be told group by group as
    // membership is brought up to date.
    bool inlineCollectorsOnly = true;
    // The first groups in the order made, and whether each one's matcher requires the index.
    uint8_t requiring[kInlineGroups] = {};
    Group* groups[kInlineGroups] = {};
    // Who hears of a replace: each observer of each group someone listens to, in the order of
    // the groups and then of their observers.
    const ReplaceListener* replaceListeners = nullptr;
    uint32_t replaceListenerCount = 0;
    // The columns of the groups' walk lists at the index, which a replace writes the new
    // instance to.
    uint32_t memberColumnCount = 0;
    const MemberColumnRef* memberColumns = nullptr;
};

}  // namespace Brindlewood::Engine

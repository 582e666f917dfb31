#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ecs/Component.h"
#include "engine/ecs/ComponentPool.h"
#include "engine/ecs/RetainTracker.h"

namespace Brindlewood::Engine {

class Context;

// An entity: at most one component per component index of its context. Entities are made,
// recycled and owned by their context; callers hold plain pointers. Every add, replace and
// remove is reported to the context at once, which keeps its groups up to date. Misuse throws
// EcsError.
//
// The entity object is small: which components it holds is a bit set here, and the components
// themselves are found through its context's tables, one column per component index, at the
// entity's slot. Entities made one after another take neighbouring slots, so a walk over a
// group reads each column in order.
class alignas(64) Entity {
public:
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    [[nodiscard]] int creationIndex() const { return _creationIndex; }
    [[nodiscard]] bool isEnabled() const { return _enabled; }
    // Index of this entity object in its context's storage; stable across recycling.
    [[nodiscard]] int slot() const { return _slot; }
    [[nodiscard]] Context& context() const { return *_context; }
    [[nodiscard]] int totalComponents() const { return _totalComponents; }
    // Counted from the bits, so that changes keep no count of their own.
    [[nodiscard]] int componentCount() const;
    // Where this entity's components are found: the component at index i is
    // cells()[i * kBlockSlots] (nullptr when absent). Fixed for the entity object's life.
    [[nodiscard]] IComponent* const* cells() const { return _row; }

    [[gnu::always_inline]] void AddComponent(int index, IComponent* component) {
        if (_enabled && static_cast<unsigned>(index) < static_cast<unsigned>(_totalComponents) &&
            !HasComponent(index)) [[likely]] {
            Hold(index, component);
            NotifyAdded(index, component);
            return;
        }
        RefuseAdd(index, component);
    }
    [[gnu::always_inline]] void RemoveComponent(int index) { RemoveAndRecycle(index, nullptr); }
    // Removes a flag. Its shared instance is not put in the pool: CreateFlagComponent hands it
    // out whenever the pool is empty, so only instances of the flag's own go back there.
    [[gnu::always_inline]] void RemoveFlagComponent(int index, const IComponent* sharedInstance) {
        RemoveAndRecycle(index, sharedInstance);
    }
    // Whether the component at a fixed index is held. The bits of indices below 128 are always
    // in the entity object, so those need no range check (an index past the context's count
    // reads as absent).
    template <int kIndex>
    [[nodiscard]] bool HasComponentAt() const {
        static_assert(kIndex >= 0);
        if constexpr (kIndex < 128) {
            return ((_presentInline[kIndex / 64] >> (kIndex % 64)) & 1U) != 0;
        } else {
            return HasComponent(kIndex);
        }
    }
    // Turns the flag at a fixed index on or off; writing the state it has does nothing. On
    // takes an instance from the pool, or the shared one when the pool is empty; off puts
    // only the flag's own instances back in the pool.
    template <int kIndex>
    [[gnu::always_inline]] void SetFlagAt(bool value, IComponent* sharedInstance) {
        if constexpr (kIndex < 128) {
            constexpr uint64_t kBit = uint64_t{1} << (kIndex % 64);
            const bool has = (_presentInline[kIndex / 64] & kBit) != 0;
            if (value ? has : !has) {
                return;
            }
            if (!_enabled || _totalComponents <= kIndex) [[unlikely]] {
                RefuseFlag(kIndex, value);
            }
            if (value) {
                ComponentPool& pool = _pools[kIndex];
                IComponent* component = pool.empty() ? sharedInstance : pool.Take();
                Hold(kIndex, component);
                NotifyAdded(kIndex, component);
            } else {
                NotifyRemoved(kIndex, Drop(kIndex), sharedInstance);
            }
        } else if (value == HasComponent(kIndex)) {
            return;
        } else if (value) {
            AddComponent(kIndex, CreateFlagComponent(kIndex, sharedInstance));
        } else {
            RemoveFlagComponent(kIndex, sharedInstance);
        }
    }
    // Replaces the component at index, or adds it when the entity has none there; nullptr removes.
    [[gnu::always_inline]] void ReplaceComponent(int index, IComponent* component) {
        if (_enabled && component != nullptr && HasComponent(index)) [[likely]] {
            IComponent*& cell = Cell(index);
            IComponent* previous = cell;
            cell = component;
            NotifyReplaced(index, previous, component);
            if (previous != component) {
                _pools[index].push_back(previous);
            }
            return;
        }
        ReplaceOrAddOrRemove(index, component);
    }
    // The component at index; an error when the entity has none there.
    [[nodiscard]] IComponent* GetComponent(int index) const {
        if (static_cast<unsigned>(index) < static_cast<unsigned>(_totalComponents)) {
            if (IComponent* c = ComponentAt(index)) {
                return c;
            }
        }
        ThrowCannotGet(index);
    }
    [[nodiscard]] bool HasComponent(int index) const {
        return static_cast<unsigned>(index) < static_cast<unsigned>(_totalComponents) &&
               ((Word(static_cast<unsigned>(index) / 64) >> (index % 64)) & 1U) != 0;
    }
    // The bits of component indices 0 to 127, one per index, in two words kept in the entity
    // object itself (indices from 128 on are kept apart).
    [[nodiscard]] const uint64_t* componentBits() const { return _presentInline; }
    [[nodiscard]] bool HasComponents(std::span<const int> indices) const;
    [[nodiscard]] bool HasAnyComponent(std::span<const int> indices) const;
    [[nodiscard]] std::vector<int> GetComponentIndices() const;
    void RemoveAllComponents();

    // Removes every component (the entity leaves its groups), disables the entity and gives up
    // the context's hold on it. It is recycled once no owner retains it any more.
    void Destroy();

    // A component instance for index: a recycled one if the context has one, else a new T
    // from the context's storage for that index.
    template <class T>
    [[nodiscard]] T* CreateComponent(int index) {
        ComponentPool& pool = _pools[index];
        if (!pool.empty()) [[likely]] {
            return static_cast<T*>(pool.Take());
        }
        return NewComponent<T>(index);
    }
    // For flags: a recycled instance if there is one, else the type's shared instance.
    template <class T>
    [[nodiscard]] T* CreateFlagComponent(int index, T* sharedInstance) {
        ComponentPool& pool = _pools[index];
        if (!pool.empty()) [[unlikely]] {
            return static_cast<T*>(pool.Take());
        }
        return sharedInstance;
    }
    [[nodiscard]] ComponentPool& GetComponentPool(int index) const { return _pools[index]; }

    // Owners are identified by address. What collectors hold is known to the context (see
    // Context::OnCollectorBusy), which the checks and the count below ask. The context's own
    // hold is a mark in the entity: it is there from creation until the entity is destroyed
    // (or the context is released as an owner by hand).
    void Retain(const void* owner) {
        if (_hasCustomTracker) [[unlikely]] {
            _customTracker->Retain(*this, owner);
            return;
        }
        if (owner == _context) [[unlikely]] {
            if (_heldByContext) {
                SafeRetainTracker::ThrowRetainedTwice(*this);
            }
            _heldByContext = true;
            return;
        }
        if (HeldByCollector(owner)) [[unlikely]] {
            SafeRetainTracker::ThrowRetainedTwice(*this);
        }
        _owners.Retain(*this, owner);
        _hasOwners = true;
    }
    void Release(const void* owner) {
        if (_hasCustomTracker) [[unlikely]] {
            _customTracker->Release(*this, owner);
        } else if (owner == _context) [[unlikely]] {
            if (!_heldByContext) {
                ThrowCannotRelease(owner);
            }
            _heldByContext = false;
        } else if (_owners.TryRelease(owner)) [[likely]] {
            _hasOwners = _owners.retainCount() != 0;
        } else {
            ThrowCannotRelease(owner);
        }
        if (!_enabled && retainCount() == 0) {
            OnLastRelease();
        }
    }
    [[nodiscard]] int retainCount() const {
        return _hasCustomTracker ? _customTracker->retainCount()
                                 : (_hasOwners ? _owners.retainCount() : 0) +
                                       (_heldByContext ? 1 : 0) + CollectorHoldCount();
    }
    [[nodiscard]] bool IsRetainedBy(const void* owner) const {
        if (_hasCustomTracker) {
            return _customTracker->IsRetainedBy(owner);
        }
        if (owner == _context) {
            return _heldByContext;
        }
        return _owners.IsRetainedBy(owner) || HeldByCollector(owner);
    }

    // "Entity_<creation index>(<component names>)".
    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] std::string_view ComponentName(int index) const;
    [[nodiscard]] const std::string& contextName() const;

protected:
    Entity() = default;

    // The component at index, nullptr when absent; index must be one of the context's.
    IComponent* ComponentAt(int index) const { return Cell(index); }

    [[noreturn]] void ThrowCannotGet(int index) const;

private:
    friend class Context;

    // Removes the component at index and puts it in the pool unless it is `kept`.
    [[gnu::always_inline]] void RemoveAndRecycle(int index, const IComponent* kept) {
        if (_enabled && HasComponent(index)) [[likely]] {
            NotifyRemoved(index, Drop(index), kept);
            return;
        }
        RefuseRemove(index);
    }

    // Called by the context; a null tracker means the entity's own inline one.
    void Initialize(Context* context, int creationIndex, int slot,
                    std::unique_ptr<IRetainTracker> tracker);
    void Reactivate(int creationIndex) {
        _creationIndex = creationIndex;
        _enabled = true;
    }
    void ResetRetains();
    void RemoveEachComponent();  // RemoveAllComponents, for a destroy to have inline
    // Removes the components whose bits are set in one word of them, from firstIndex on.
    void RemoveEachOf(uint64_t& bits, int firstIndex);
    [[gnu::noinline]] void RemoveEachBeyond128();
    void ReplaceOrAddOrRemove(int index, IComponent* component);
    // Tell the context's groups of a change (defined beside the context's notices).
    void NotifyAdded(int index, IComponent* component);
    // Then puts the removed instance in the index's pool, unless it is `kept`.
    void NotifyRemoved(int index, IComponent* component, const IComponent* kept);
    void NotifyReplaced(int index, IComponent* previous, IComponent* current);
    // Undoes an add or remove that the groups were not told of (an error follows): the entity
    // holds again what it held before, and an added instance goes back to its pool.
    void TakeBackChange(int index, IComponent* component, bool removed);
    // The errors of adding and removing; a refused instance goes back to its pool.
    [[noreturn]] void RefuseAdd(int index, IComponent* component);
    [[noreturn]] void RefuseRemove(int index) const;
    // The error of turning a flag on or off on an entity that cannot take it.
    [[noreturn]] void RefuseFlag(int index, bool value) const;
    void CheckIndex(int index, const char* action) const;
    [[noreturn]] void ThrowIndexOutOfRange(int index, const char* action) const;
    [[noreturn]] void ThrowNotEnabled(const char* action, int index) const;
    void Recycle(IComponent* component);
    void OnLastRelease();
    [[nodiscard]] int CollectorHoldCount() const;
    [[nodiscard]] bool HeldByCollector(const void* owner) const;
    [[noreturn]] void ThrowCannotRelease(const void* owner) const;
    void* ComponentStorage(int index, size_t size, size_t alignment);
    template <class T>
    T* NewComponent(int index) {
        if (void* storage = ComponentStorage(index, sizeof(T), alignof(T))) {
            return new (storage) T();
        }
        return new T();
    }

public:
    // The context keeps the cells of this many neighbouring slots together: column by column,
    // each column holding one cell per slot.
    static constexpr size_t kBlockSlots = 256;
    // The most component indices a context can have.
    static constexpr int kMaxComponents = UINT16_MAX;

private:
    IComponent*& Cell(int index) const { return _row[static_cast<size_t>(index) * kBlockSlots]; }
    // Puts component in the cell at index and marks it held; nobody is told.
    [[gnu::always_inline]] void Hold(int index, IComponent* component) {
        Cell(index) = component;
        Word(static_cast<unsigned>(index) / 64) |= uint64_t{1} << (index % 64);
    }
    // Empties the cell at index and marks it not held; nobody is told. Returns what it held.
    [[gnu::always_inline]] IComponent* Drop(int index) {
        IComponent*& cell = Cell(index);
        IComponent* previous = cell;
        cell = nullptr;
        Word(static_cast<unsigned>(index) / 64) &= ~(uint64_t{1} << (index % 64));
        return previous;
    }
    // Word w of the held components' bits.
    uint64_t& Word(unsigned w) { return w < 2 ? _presentInline[w] : _presentOwn[w - 2]; }
    uint64_t Word(unsigned w) const { return w < 2 ? _presentInline[w] : _presentOwn[w - 2]; }

    // Everything making, changing and destroying an entity reads or writes is together in the
    // object's first cache line (the vtable pointer comes first); its other owners are in the
    // lines after it, read only when it has any.
    IComponent** _row = nullptr;  // this slot's cell in the first column of its block
    Context* _context = nullptr;
    ComponentIndexRecord* _pools = nullptr;  // the context's recycled instances and groups
    uint64_t _presentInline[2] = {};         // indices below 128
    int _slot = 0;
    int _creationIndex = 0;
    uint16_t _totalComponents = 0;  // a context has at most kMaxComponents
    bool _enabled = false;
    bool _heldByContext = false;     // the context's hold, with the safe tracker
    bool _hasCustomTracker = false;  // _customTracker is set
    bool _hasOwners = false;         // _owners holds anyone
    SafeRetainTracker _owners;
    std::unique_ptr<IRetainTracker> _customTracker;
    std::vector<uint64_t> _presentOwn;  // indices from 128 on
};

// How a context makes the objects of its entity type: in storage of its own, side by side.
struct EntityFactory {
    Entity* (*make)(void* storage);  // constructs an object in storage of size and alignment
    size_t size;
    size_t alignment;

    template <class TEntity>
    static constexpr EntityFactory For() {
        static_assert(std::is_base_of_v<Entity, TEntity>);
        return {[](void* storage) -> Entity* { return new (storage) TEntity(); }, sizeof(TEntity),
                alignof(TEntity)};
    }
};

}  // namespace Brindlewood::Engine

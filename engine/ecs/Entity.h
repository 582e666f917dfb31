#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ecs/Component.h"
#include "engine/ecs/RetainTracker.h"

namespace Brindlewood::Engine {

class Context;

// An entity: a slot per component index of its context. Entities are made, recycled and owned
// by their context; callers hold plain pointers. Every add, replace and remove is reported to
// the context at once, which keeps its groups up to date. Misuse throws EcsError.
class Entity {
public:
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    [[nodiscard]] int creationIndex() const { return _creationIndex; }
    [[nodiscard]] bool isEnabled() const { return _enabled; }
    // Index of this entity object in its context's storage; stable across recycling.
    [[nodiscard]] int slot() const { return _slot; }
    [[nodiscard]] Context& context() const { return *_context; }
    [[nodiscard]] int totalComponents() const { return _slotCount; }
    [[nodiscard]] int componentCount() const { return _componentCount; }

    void AddComponent(int index, IComponent* component);
    void RemoveComponent(int index);
    // Replaces the component at index, or adds it when the entity has none there; nullptr removes.
    void ReplaceComponent(int index, IComponent* component);
    // The component at index; an error when the entity has none there.
    [[nodiscard]] IComponent* GetComponent(int index) const {
        if (static_cast<unsigned>(index) < static_cast<unsigned>(_slotCount)) {
            if (IComponent* c = _slots[index]) {
                return c;
            }
        }
        ThrowCannotGet(index);
    }
    [[nodiscard]] bool HasComponent(int index) const {
        return static_cast<unsigned>(index) < static_cast<unsigned>(_slotCount) &&
               _slots[index] != nullptr;
    }
    [[nodiscard]] bool HasComponents(std::span<const int> indices) const;
    [[nodiscard]] bool HasAnyComponent(std::span<const int> indices) const;
    [[nodiscard]] std::vector<int> GetComponentIndices() const;
    void RemoveAllComponents();

    // Removes every component (the entity leaves its groups), disables the entity and gives up
    // the context's hold on it. It is recycled once no owner retains it any more.
    void Destroy();

    // A component instance for index: a recycled one if the context has one, else a new T.
    template <class T>
    [[nodiscard]] T* CreateComponent(int index) {
        auto& pool = GetComponentPool(index);
        if (!pool.empty()) {
            IComponent* c = pool.back();
            pool.pop_back();
            return static_cast<T*>(c);
        }
        return new T();
    }
    // For flags: a recycled instance if there is one, else the type's shared instance.
    template <class T>
    [[nodiscard]] T* CreateFlagComponent(int index, T* sharedInstance) {
        auto& pool = GetComponentPool(index);
        if (!pool.empty()) {
            IComponent* c = pool.back();
            pool.pop_back();
            return static_cast<T*>(c);
        }
        return sharedInstance;
    }
    [[nodiscard]] std::vector<IComponent*>& GetComponentPool(int index) const;

    void Retain(const void* owner);
    void Release(const void* owner);
    [[nodiscard]] int retainCount() const { return _tracker->retainCount(); }
    [[nodiscard]] bool IsRetainedBy(const void* owner) const {
        return _tracker->IsRetainedBy(owner);
    }

    // "Entity_<creation index>(<component names>)".
    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] std::string_view ComponentName(int index) const;
    [[nodiscard]] const std::string& contextName() const;

protected:
    // The entity keeps its component slots in a table of its own.
    Entity() = default;
    // The entity type keeps the slots inline (one per component of its context), so reading
    // a component is one load from the entity. The context checks the count.
    explicit Entity(std::span<IComponent*> inlineSlots)
        : _slots(inlineSlots.data()),
          _slotCount(static_cast<int>(inlineSlots.size())),
          _inlineSlots(true) {}

    [[noreturn]] void ThrowCannotGet(int index) const;

private:
    friend class Context;

    void Initialize(Context* context, int creationIndex, int slot,
                    std::unique_ptr<IRetainTracker> tracker);
    void Reactivate(int creationIndex);
    void ReplaceInternal(int index, IComponent* replacement);
    void CheckIndex(int index, const char* action) const;
    [[noreturn]] void ThrowNotEnabled(const char* action, int index) const;
    void Recycle(IComponent* component);

    Context* _context = nullptr;
    IComponent** _slots = nullptr;  // one per component index
    int _slotCount = 0;
    bool _inlineSlots = false;
    int _creationIndex = 0;
    int _slot = 0;
    bool _enabled = false;
    int _componentCount = 0;
    std::vector<IComponent*> _ownSlots;  // when the entity type keeps none inline
    // One bit per held component, for walks over them; inline for up to 128 components.
    uint64_t* _present = nullptr;
    int _presentWords = 0;
    uint64_t _presentInline[2] = {};
    std::vector<uint64_t> _presentOwn;
    std::unique_ptr<IRetainTracker> _tracker;
};

}  // namespace Brindlewood::Engine

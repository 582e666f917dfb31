#include "engine/ecs/Entity.h"

#include <algorithm>
#include <bit>

#include "engine/ecs/Context.h"
#include "engine/ecs/EcsError.h"

namespace Brindlewood::Engine {

Entity::~Entity() = default;

void Entity::Initialize(Context* context, int creationIndex, int slot,
                        std::unique_ptr<IRetainTracker> tracker) {
    _context = context;
    _creationIndex = creationIndex;
    _slot = slot;
    _enabled = true;
    _componentCount = 0;
    const int total = context->totalComponents();
    if (_inlineSlots) {
        if (_slotCount != total) {
            throw EcsError("Cannot make an entity with " + std::to_string(_slotCount) +
                               " component slots for context " + context->name() + " of " +
                               std::to_string(total) + " components.",
                           "The entity type and its context must come from one lookup table.");
        }
    } else {
        _ownSlots.assign(static_cast<size_t>(total), nullptr);
        _slots = _ownSlots.data();
        _slotCount = total;
    }
    std::fill(_slots, _slots + _slotCount, nullptr);
    _presentWords = (total + 63) / 64;
    if (_presentWords <= 2) {
        _present = _presentInline;
    } else {
        _presentOwn.assign(static_cast<size_t>(_presentWords), 0);
        _present = _presentOwn.data();
    }
    std::fill(_present, _present + _presentWords, uint64_t{0});
    _tracker = std::move(tracker);
}

void Entity::Reactivate(int creationIndex) {
    _creationIndex = creationIndex;
    _enabled = true;
}

const std::string& Entity::contextName() const {
    return _context->name();
}

std::string_view Entity::ComponentName(int index) const {
    const auto& names = _context->contextInfo().componentNames;
    if (static_cast<unsigned>(index) < names.size()) {
        return names[static_cast<size_t>(index)];
    }
    return "<unknown component>";
}

std::string Entity::ToString() const {
    std::string s = "Entity_" + std::to_string(_creationIndex) + "(";
    bool first = true;
    for (int i = 0; i < _slotCount; ++i) {
        if (_slots[i] != nullptr) {
            if (!first) {
                s += ", ";
            }
            s += ComponentName(i);
            first = false;
        }
    }
    s += ")";
    return s;
}

void Entity::CheckIndex(int index, const char* action) const {
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(_slotCount)) {
        throw EcsError(std::string("Cannot ") + action + " component index " +
                           std::to_string(index) + " on " + ToString() + " of context " +
                           contextName() + ": the context has " + std::to_string(_slotCount) +
                           " components.",
                       "Use the component constants of the context's lookup table.");
    }
}

void Entity::ThrowNotEnabled(const char* action, int index) const {
    std::string what =
        index >= 0 ? std::string(" component ") + std::string(ComponentName(index)) : std::string();
    throw EcsError(std::string("Cannot ") + action + what + " on " + ToString() + " of context " +
                       contextName() + ": the entity was destroyed.",
                   "Do not change an entity after it was destroyed.");
}

void Entity::Recycle(IComponent* component) {
    if (component != nullptr && !component->IsSharedInstance()) {
        delete component;
    }
}

void Entity::AddComponent(int index, IComponent* component) {
    const bool inRange = static_cast<unsigned>(index) < static_cast<unsigned>(_slotCount);
    if (!_enabled || !inRange || _slots[index] != nullptr) {
        // Hand the unused instance back before reporting, so a failed add leaks nothing.
        if (inRange) {
            GetComponentPool(index).push_back(component);
        } else {
            Recycle(component);
        }
        if (!_enabled) {
            ThrowNotEnabled("add", index);
        }
        CheckIndex(index, "add");
        std::string name(ComponentName(index));
        throw EcsError("Cannot add component '" + name + "' to " + ToString() + " of context " +
                           contextName() + ": the entity already has it.",
                       "Check has" + name + " before adding it, or use Replace" + name + "().");
    }
    _slots[index] = component;
    _present[static_cast<size_t>(index) / 64] |= uint64_t{1} << (index % 64);
    ++_componentCount;
    _context->OnComponentAdded(this, index, component);
}

void Entity::RemoveComponent(int index) {
    if (!_enabled) {
        ThrowNotEnabled("remove", index);
    }
    CheckIndex(index, "remove");
    if (_slots[index] == nullptr) {
        std::string name(ComponentName(index));
        throw EcsError("Cannot remove component '" + name + "' from " + ToString() +
                           " of context " + contextName() + ": the entity does not have it.",
                       "Check has" + name + " before removing it.");
    }
    ReplaceInternal(index, nullptr);
}

void Entity::ReplaceComponent(int index, IComponent* component) {
    if (!_enabled) {
        if (component != nullptr &&
            static_cast<unsigned>(index) < static_cast<unsigned>(_slotCount)) {
            GetComponentPool(index).push_back(component);
        }
        ThrowNotEnabled("replace", index);
    }
    CheckIndex(index, "replace");
    if (_slots[index] != nullptr) {
        ReplaceInternal(index, component);
    } else if (component != nullptr) {
        AddComponent(index, component);
    }
}

void Entity::ReplaceInternal(int index, IComponent* replacement) {
    IComponent* previous = _slots[index];
    if (replacement != previous) {
        _slots[index] = replacement;
        if (replacement != nullptr) {
            _context->OnComponentReplaced(this, index, previous, replacement);
        } else {
            _present[static_cast<size_t>(index) / 64] &= ~(uint64_t{1} << (index % 64));
            --_componentCount;
            _context->OnComponentRemoved(this, index, previous);
        }
        GetComponentPool(index).push_back(previous);
    } else {
        _context->OnComponentReplaced(this, index, previous, replacement);
    }
}

void Entity::ThrowCannotGet(int index) const {
    CheckIndex(index, "get");
    std::string name(ComponentName(index));
    throw EcsError("Cannot get component '" + name + "' from " + ToString() + " of context " +
                       contextName() + ": the entity does not have it.",
                   "Check has" + name + " before reading it.");
}

bool Entity::HasComponents(std::span<const int> indices) const {
    for (int i : indices) {
        if (!HasComponent(i)) {
            return false;
        }
    }
    return true;
}

bool Entity::HasAnyComponent(std::span<const int> indices) const {
    for (int i : indices) {
        if (HasComponent(i)) {
            return true;
        }
    }
    return false;
}

std::vector<int> Entity::GetComponentIndices() const {
    std::vector<int> indices;
    for (int i = 0; i < _slotCount; ++i) {
        if (_slots[i] != nullptr) {
            indices.push_back(i);
        }
    }
    return indices;
}

void Entity::RemoveAllComponents() {
    // In index order; each removal clears its bit.
    for (int word = 0; word < _presentWords; ++word) {
        while (_present[word] != 0) {
            ReplaceInternal(word * 64 + std::countr_zero(_present[word]), nullptr);
        }
    }
}

void Entity::Destroy() {
    if (!_enabled) {
        ThrowNotEnabled("destroy", -1);
    }
    _context->DestroyEntity(this);
}

std::vector<IComponent*>& Entity::GetComponentPool(int index) const {
    return _context->GetComponentPool(index);
}

void Entity::Retain(const void* owner) {
    _tracker->Retain(*this, owner);
}

void Entity::Release(const void* owner) {
    _tracker->Release(*this, owner);
    if (_tracker->retainCount() == 0 && !_enabled) {
        _context->OnEntityReleased(this);
    }
}

}  // namespace Brindlewood::Engine

#include "engine/ecs/Entity.h"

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
    _components.assign(static_cast<size_t>(context->totalComponents()), nullptr);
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
    for (size_t i = 0; i < _components.size(); ++i) {
        if (_components[i] != nullptr) {
            if (!first) {
                s += ", ";
            }
            s += ComponentName(static_cast<int>(i));
            first = false;
        }
    }
    s += ")";
    return s;
}

void Entity::CheckIndex(int index, const char* action) const {
    if (static_cast<unsigned>(index) >= _components.size()) {
        throw EcsError(std::string("Cannot ") + action + " component index " +
                           std::to_string(index) + " on " + ToString() + " of context " +
                           contextName() + ": the context has " +
                           std::to_string(_components.size()) + " components.",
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
    if (!_enabled || static_cast<unsigned>(index) >= _components.size() ||
        _components[index] != nullptr) {
        // Hand the unused instance back before reporting, so a failed add leaks nothing.
        if (static_cast<unsigned>(index) < _components.size()) {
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
    _components[index] = component;
    ++_componentCount;
    _context->OnComponentAdded(this, index, component);
}

void Entity::RemoveComponent(int index) {
    if (!_enabled) {
        ThrowNotEnabled("remove", index);
    }
    CheckIndex(index, "remove");
    if (_components[index] == nullptr) {
        std::string name(ComponentName(index));
        throw EcsError("Cannot remove component '" + name + "' from " + ToString() +
                           " of context " + contextName() + ": the entity does not have it.",
                       "Check has" + name + " before removing it.");
    }
    ReplaceInternal(index, nullptr);
}

void Entity::ReplaceComponent(int index, IComponent* component) {
    if (!_enabled) {
        if (component != nullptr && static_cast<unsigned>(index) < _components.size()) {
            GetComponentPool(index).push_back(component);
        }
        ThrowNotEnabled("replace", index);
    }
    CheckIndex(index, "replace");
    if (_components[index] != nullptr) {
        ReplaceInternal(index, component);
    } else if (component != nullptr) {
        AddComponent(index, component);
    }
}

void Entity::ReplaceInternal(int index, IComponent* replacement) {
    IComponent* previous = _components[index];
    if (replacement != previous) {
        _components[index] = replacement;
        if (replacement != nullptr) {
            _context->OnComponentReplaced(this, index, previous, replacement);
        } else {
            --_componentCount;
            _context->OnComponentRemoved(this, index, previous);
        }
        GetComponentPool(index).push_back(previous);
    } else {
        _context->OnComponentReplaced(this, index, previous, replacement);
    }
}

IComponent* Entity::GetComponent(int index) const {
    CheckIndex(index, "get");
    IComponent* c = _components[index];
    if (c == nullptr) {
        std::string name(ComponentName(index));
        throw EcsError("Cannot get component '" + name + "' from " + ToString() + " of context " +
                           contextName() + ": the entity does not have it.",
                       "Check has" + name + " before reading it.");
    }
    return c;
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
    for (size_t i = 0; i < _components.size(); ++i) {
        if (_components[i] != nullptr) {
            indices.push_back(static_cast<int>(i));
        }
    }
    return indices;
}

void Entity::RemoveAllComponents() {
    for (size_t i = 0; i < _components.size() && _componentCount > 0; ++i) {
        if (_components[i] != nullptr) {
            ReplaceInternal(static_cast<int>(i), nullptr);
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

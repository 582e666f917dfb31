/*
 * Holds the out-of-line part of an entity: its setup, its error reports and the walks over its
 * presence bits, along with the growth of a component pool. The inline adds, removes and replaces
 * in the header come here only when their quick check fails. The refusing functions then find out
 * which condition failed, testing for a destroyed entity first, then the index, then presence.
 * Cells, pools and names belong to the context and are reached through pointers that Initialize
 * stores, so it must run before any of the rest is used.
 */
#include "engine/ecs/Entity.h"

#include <algorithm>
#include <bit>

#include "engine/ecs/Context.h"
#include "engine/ecs/EcsError.h"

namespace Brindlewood::Engine {

// Capacity at least doubles, so repeated pushes stay cheap: from 8, a request for 9 gives 16 and a
// request for 40 gives 40. The old items are copied before the assignment frees their array, and
// pointers into that array are invalid afterwards.
void ComponentPool::Grow(size_t atLeast) {
    const size_t capacity = std::max(atLeast, _capacity * 2);
    auto items = std::make_unique<IComponent*[]>(capacity);
    std::copy(begin(), end(), items.get());
    _items = std::move(items);
    _capacity = capacity;
}

Entity::~Entity() = default;

void Entity::Initialize(Context* context, int creationIndex, int slot,
                        std::unique_ptr<IRetainTracker> tracker) {
    _context = context;
    // The slot's block must already exist. Slot 300 lies in block 1 at cell 44, and its component
    // at index 2 is then 2 * 256 cells further on.
    _row = context->RowOf(slot);
    // Points into the context's own table, so that table must not be reallocated while entities
    // use it.
    _pools = context->_componentPools.data();
    _creationIndex = creationIndex;
    _slot = slot;
    _enabled = true;
    _totalComponents = static_cast<uint16_t>(context->totalComponents());
    // Rounded up to whole words, of which the first two are inline: 128 components need none in
    // _presentOwn, 130 need one.
    const int words = (_totalComponents + 63) / 64;
    _presentInline[0] = _presentInline[1] = 0;
    _presentOwn.assign(words > 2 ? static_cast<size_t>(words - 2) : 0, 0);
    _customTracker = std::move(tracker);
    _hasCustomTracker = _customTracker != nullptr;
    // Setup leaves the entity enabled but held by nobody; the context's hold has to be set
    // afterwards.
    _heldByContext = false;
    _hasOwners = false;
}

// Forgets the owners without going through Release, so OnLastRelease is not called. Holds by
// collectors are untouched, since the context keeps track of those.
void Entity::ResetRetains() {
    if (_hasCustomTracker) {
        _customTracker->Reset();
    } else {
        _owners.Reset();
        _heldByContext = false;
        _hasOwners = false;
    }
}

int Entity::CollectorHoldCount() const {
    return _context->CollectorHoldCount(this);
}

bool Entity::HeldByCollector(const void* owner) const {
    return _context->IsHeldByCollector(owner, this);
}

void Entity::ThrowCannotRelease(const void* owner) const {
    // A collector's hold is not in _owners, so releasing it by hand ends up here and gets its own
    // message.
    if (HeldByCollector(owner)) {
        throw EcsError("Cannot release " + ToString() + " of context " + contextName() +
                           ": it is held by this collector, which lets go of it when cleared.",
                       "Clear the collector instead of releasing what it holds.");
    }
    SafeRetainTracker::ThrowNotRetained(*this);
}

void Entity::OnLastRelease() {
    _context->OnEntityReleased(this);
}

void* Entity::ComponentStorage(int index, size_t size, size_t alignment) {
    return _context->ComponentStorage(index, size, alignment);
}

const std::string& Entity::contextName() const {
    return _context->name();
}

std::string_view Entity::ComponentName(int index) const {
    const auto& names = _context->contextInfo().componentNames;
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends.
    // Error texts can therefore name an index that is itself the mistake.
    if (static_cast<unsigned>(index) < names.size()) {
        return names[static_cast<size_t>(index)];
    }
    return "<unknown component>";
}

// Names come in ascending index order, as in Entity_7(Position, Health); without components it is
// Entity_7().
std::string Entity::ToString() const {
    std::string s = "Entity_" + std::to_string(_creationIndex) + "(";
    bool first = true;
    for (int i : GetComponentIndices()) {
        if (!first) {
            s += ", ";
        }
        s += ComponentName(i);
        first = false;
    }
    s += ")";
    return s;
}

void Entity::CheckIndex(int index, const char* action) const {
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(_totalComponents)) {
        ThrowIndexOutOfRange(index, action);
    }
}

void Entity::ThrowIndexOutOfRange(int index, const char* action) const {
    throw EcsError(std::string("Cannot ") + action + " component index " + std::to_string(index) +
                       " on " + ToString() + " of context " + contextName() + ": the context has " +
                       std::to_string(_totalComponents) + " components.",
                   "Use the component constants of the context's lookup table.");
}

void Entity::ThrowNotEnabled(const char* action, int index) const {
    // A negative index stands for an action on the whole entity, and the message then names no
    // component.
    std::string what =
        index >= 0 ? std::string(" component ") + std::string(ComponentName(index)) : std::string();
    throw EcsError(std::string("Cannot ") + action + what + " on " + ToString() + " of context " +
                       contextName() + ": the entity was destroyed.",
                   "Do not change an entity after it was destroyed.");
}

void Entity::Recycle(IComponent* component) {
    _context->FreeComponent(component);
}

void Entity::RefuseAdd(int index, IComponent* component) {
    // Hand the unused instance back before reporting, so a failed add leaks nothing.
    const bool inRange = static_cast<unsigned>(index) < static_cast<unsigned>(_totalComponents);
    // _pools has an entry only for indices below the context's count, so an instance with another
    // index goes back through the context instead.
    if (inRange) {
        _pools[index].push_back(component);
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

void Entity::TakeBackChange(int index, IComponent* component, bool removed) {
    if (removed) {
        Hold(index, component);
        return;
    }
    Drop(index);
    // A flag's shared instance must stay out of the pool, which holds only instances that can be
    // handed out one at a time.
    if (!component->IsSharedInstance()) {
        _pools[index].push_back(component);
    }
}

void Entity::RefuseRemove(int index) const {
    if (!_enabled) {
        ThrowNotEnabled("remove", index);
    }
    CheckIndex(index, "remove");
    std::string name(ComponentName(index));
    throw EcsError("Cannot remove component '" + name + "' from " + ToString() + " of context " +
                       contextName() + ": the entity does not have it.",
                   "Check has" + name + " before removing it.");
}

void Entity::RefuseFlag(int index, bool value) const {
    const char* action = value ? "add" : "remove";
    if (!_enabled) {
        ThrowNotEnabled(action, index);
    }
    // Otherwise the index is past the context's count.
    ThrowIndexOutOfRange(index, action);
}

// Takes what the inline replace leaves over. An instance for an absent component is added, nullptr
// for a held one removes it, and nullptr for an absent one changes nothing and tells nobody.
void Entity::ReplaceOrAddOrRemove(int index, IComponent* component) {
    if (!_enabled) [[unlikely]] {
        if (component != nullptr &&
            static_cast<unsigned>(index) < static_cast<unsigned>(_totalComponents)) {
            _pools[index].push_back(component);
        }
        ThrowNotEnabled("replace", index);
    }
    CheckIndex(index, "replace");
    if (HasComponent(index)) {
        // A held component replaced by an instance takes the inline path: here it is nullptr,
        // which removes it.
        NotifyRemoved(index, Drop(index), nullptr);
    } else if (component != nullptr) {
        AddComponent(index, component);
    }
}

// The index is checked first, so past that point the only cause left is that the component is
// absent.
void Entity::ThrowCannotGet(int index) const {
    CheckIndex(index, "get");
    std::string name(ComponentName(index));
    throw EcsError("Cannot get component '" + name + "' from " + ToString() + " of context " +
                       contextName() + ": the entity does not have it.",
                   "Check has" + name + " before reading it.");
}

int Entity::componentCount() const {
    int count = std::popcount(_presentInline[0]) + std::popcount(_presentInline[1]);
    for (uint64_t word : _presentOwn) {
        count += std::popcount(word);
    }
    return count;
}

// An empty list gives true, and an index outside the context's range counts as absent.
bool Entity::HasComponents(std::span<const int> indices) const {
    for (int i : indices) {
        if (!HasComponent(i)) {
            return false;
        }
    }
    return true;
}

// An empty list gives false.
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
    const int words = (_totalComponents + 63) / 64;
    for (int word = 0; word < words; ++word) {
        // Works on a copy of the word, clearing its lowest set bit each round. With bits 1 and 3
        // set in word 1, it yields 65 and then 67, so the indices come out ascending.
        for (uint64_t bits = Word(static_cast<unsigned>(word)); bits != 0; bits &= bits - 1) {
            indices.push_back(word * 64 + std::countr_zero(bits));
        }
    }
    return indices;
}

}  // namespace Brindlewood::Engine

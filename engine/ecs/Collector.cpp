/*
 * Gathers entities from the change events of one or more groups until it is cleared. Construction
 * first ties the collector to the single context of its groups, then attaches it to each group.
 * The context is told when the collector is made, when it receives its first entity and when it is
 * cleared, so these steps must stay paired.
 */
#include "engine/ecs/Collector.h"

#include "engine/ecs/Context.h"
#include "engine/ecs/EcsError.h"
#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

Collector::Collector(Group& group, GroupEvent event) : _groups{&group}, _events{event} {
    Register();
    Activate();
}

Collector::Collector(std::span<Group* const> groups, std::span<const GroupEvent> events)
    : _groups(groups.begin(), groups.end()), _events(events.begin(), events.end()) {
    // Groups and events are matched by index, so the lists must be equally long.
    if (_groups.size() != _events.size()) {
        throw EcsError("Cannot make a collector of " + std::to_string(_groups.size()) +
                           " groups with " + std::to_string(_events.size()) + " events.",
                       "Give one event per group.");
    }
    Register();
    Activate();
}

Collector::~Collector() {
    Deactivate();
}

void Collector::Register() {
    for (Group* g : _groups) {
        if (_context != nullptr && &g->context() != _context) {
            throw EcsError("Cannot make a collector over groups of contexts " + _context->name() +
                               " and " + g->context().name() + ".",
                           "Give a collector groups of one context.");
        }
        _context = &g->context();
    }
    if (_context != nullptr) {
        _context->OnCollectorMade();
        // Copied once here, so Collect need not ask the context for every entity.
        _retainsEach = _context->_trackerCountsCollectors;
    }
}

void Collector::Activate() {
    if (_active) {
        return;
    }
    for (size_t i = 0; i < _groups.size(); ++i) {
        const GroupEvent e = _events[i];
        // The two flags mean "collects added" and "collects removed": Added gives true, false;
        // Removed gives false, true; AddedOrRemoved gives true for both.
        _groups[i]->AddCollector(this, e != GroupEvent::Removed, e != GroupEvent::Added);
    }
    _active = true;
}

void Collector::Deactivate() {
    if (!_active) {
        return;
    }
    for (Group* g : _groups) {
        g->RemoveObserver(this);
    }
    _active = false;
    ClearCollectedEntities();
}

void Collector::ClearCollectedEntities() {
    // Also covers a collector without groups, whose _context is null: it never collects, so it
    // always returns here.
    if (_collected.empty()) {
        return;
    }
    try {
        // Runs while the list is still full, so the context can see what was held. The list is
        // emptied even if this throws.
        _context->OnCollectorCleared(*this);
    } catch (...) {
        _collected.Clear();
        throw;
    }
    _collected.Clear();
}

GroupEvent Collector::EventFor(const Group& group) const {
    for (size_t i = 0; i < _groups.size(); ++i) {
        if (_groups[i] == &group) {
            return _events[i];
        }
    }
    // Reached only for a group this collector does not watch.
    return GroupEvent::Added;
}

// Group::Dispatch calls Collect directly for entries with a collector; this override applies the
// same rule to calls made through the observer interface.
void Collector::OnEntityAdded(Group& group, Entity* entity, int, IComponent*) {
    // With one group its event is used without the search.
    GroupEvent e = _groups.size() == 1 ? _events[0] : EventFor(group);
    if (e == GroupEvent::Added || e == GroupEvent::AddedOrRemoved) {
        Collect(entity);
    }
}

void Collector::OnEntityRemoved(Group& group, Entity* entity, int, IComponent*) {
    GroupEvent e = _groups.size() == 1 ? _events[0] : EventFor(group);
    if (e == GroupEvent::Removed || e == GroupEvent::AddedOrRemoved) {
        Collect(entity);
    }
}

}  // namespace Brindlewood::Engine

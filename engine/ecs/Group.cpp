/*
 * Serves a group's members to walks, caller buffers and single-entity lookups, and keeps the
 * tables that say who hears of a membership change. Adding or removing an observer edits
 * _observers and then runs OnObserversChanged, which rebuilds those tables and tells the context.
 * Slot room comes from the context and is passed on to the collectors. Walk lists are made on
 * demand in the entity set.
 */
#include "engine/ecs/Group.h"

#include <algorithm>

#include "engine/ecs/Collector.h"
#include "engine/ecs/Context.h"
#include "engine/ecs/EcsError.h"
#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

Group::Group(const Matcher& matcher, Context& context) : _matcher(matcher), _context(context) {
    // Members are added without a bounds check, so the table must cover the context's slots before
    // the first one joins. Later growth arrives through Group::MakeRoom.
    _entities.MakeRoom(context.slotRoom());
}

void Group::MakeRoom(size_t slots) {
    _entities.MakeRoom(slots);
    for (const Observer& o : _observers) {
        // A collector marks entities in a slot table of its own, also unchecked, so it has to grow
        // with the group's. Plain observers have no such table.
        if (o.collector != nullptr) {
            o.collector->_collected.MakeRoom(slots);
        }
    }
}

const std::byte* Group::FindOrMakeWalkList(const WalkShape& shape) {
    const IndexBits& walked = shape.walked;
    if (const std::byte* rows = _entities.FindWalkRows(walked)) {
        return rows;  // checked when made
    }
    // Comes before the list is made, so that a throw leaves none behind for the next lookup to
    // return unchecked.
    CheckMembersHold(walked);
    const std::byte* rows = _entities.MakeWalkList(shape);
    // MakeWalkList appends, so the new list is the last. Set, list and column together are what
    // the context needs to pass a replaced component to SetMemberComponent.
    const size_t list = _entities.walkListCount() - 1;
    for (size_t column = 0; column < walked.indices.size(); ++column) {
        _context.OnMemberColumnMade(walked.indices[column], {&_entities, list, column});
    }
    return rows;
}

void Group::ThrowMembersNeedNotHold(int index) const {
    const auto& names = _context.contextInfo().componentNames;
    // The cast turns a negative index into a huge one, so -1 fails the range test and is reported
    // as "index -1".
    std::string name = static_cast<unsigned>(index) < names.size()
                           ? std::string(names[static_cast<size_t>(index)])
                           : "index " + std::to_string(index);
    throw EcsError("Cannot walk component '" + name + "' over group " + ToString() +
                       ": its members need not hold it.",
                   "Walk only components the group's matcher requires (all of).");
}

void Group::ThrowChangedDuringWalk() const {
    throw EcsError("Group " + ToString() + " changed its members during a walk.",
                   "Do not add or remove the group's components while walking it; take "
                   "GetEntities() to change members as you go.");
}

void Group::GetEntities(std::vector<Entity*>& buffer) const {
    buffer.clear();
    // A fresh buffer gets room for 32 when there are 10 members and for 80 when there are 40.
    ReserveBuffer(buffer, static_cast<size_t>(_entities.size()));
    auto items = _entities.items();
    buffer.insert(buffer.end(), items.begin(), items.end());
}

Entity* Group::GetSingleEntity() const {
    int n = _entities.size();
    if (n == 1) {
        return _entities.items()[0];
    }
    if (n == 0) {
        return nullptr;
    }
    std::string members;
    for (Entity* e : _entities.items()) {
        if (!members.empty()) {
            members += ", ";
        }
        members += e->ToString();
    }
    throw EcsError("Cannot get the single entity of group " + ToString() + ": it holds " +
                       std::to_string(n) + " entities: " + members + ".",
                   "Make sure at most one entity of the context matches.");
}

// Called before anything is touched, so a refused change leaves the observers as they were.
void Group::RefuseWhileDelivering(const char* change) const {
    if (_context.deliveringToObservers()) [[unlikely]] {
        throw EcsError(std::string("Cannot ") + change + " group " + ToString() +
                           " while a group event is being delivered.",
                       "Add and remove group observers outside of their notices.");
    }
}

void Group::AddObserver(IGroupObserver* observer) {
    RefuseWhileDelivering("add an observer to");
    auto same = [observer](const Observer& o) { return o.observer == observer; };
    if (std::find_if(_observers.begin(), _observers.end(), same) == _observers.end()) {
        // The null collector marks a plain observer, which hears both kinds of change whatever the
        // two flags say.
        _observers.push_back({observer, nullptr, false, false});
        OnObserversChanged();
    }
}

void Group::AddCollector(Collector* collector, bool collectsAdded, bool collectsRemoved) {
    RefuseWhileDelivering("add a collector to");
    collector->_collected.MakeRoom(_context.slotRoom());
    for (Observer& o : _observers) {
        if (o.observer == collector) {
            // A collector first added as a plain observer is upgraded in place and keeps its
            // position. One already registered as a collector keeps its first flags.
            if (o.collector == nullptr) {
                o = {collector, collector, collectsAdded, collectsRemoved};
                OnObserversChanged();
            }
            return;
        }
    }
    _observers.push_back({collector, collector, collectsAdded, collectsRemoved});
    OnObserversChanged();
}

void Group::RemoveObserver(IGroupObserver* observer) {
    RefuseWhileDelivering("remove an observer of");
    if (std::erase_if(_observers,
                      [observer](const Observer& o) { return o.observer == observer; }) > 0) {
        OnObserversChanged();
    }
}

// Rebuilds everything derived from _observers, in their order. With collector A taking additions
// and then B taking both, _firstCollecting holds A for Added and B for Removed, _moreCollecting
// holds B for Added alone, and _collectorsOnly stays true. A Change value serves both as a bit of
// _hearing and as an index into these tables.
void Group::OnObserversChanged() {
    _hearing = 0;
    _collectorsOnly = true;
    for (size_t at = 0; at < 3; ++at) {
        _firstCollecting[at] = nullptr;
        _hasMoreCollecting[at] = false;
        _moreCollecting[at].clear();
    }
    auto collecting = [this](Change change, Collector* collector) {
        const auto at = static_cast<size_t>(change);
        if (_firstCollecting[at] == nullptr) {
            _firstCollecting[at] = collector;
        } else {
            _moreCollecting[at].push_back(collector);
            _hasMoreCollecting[at] = true;
        }
    };
    for (const Observer& o : _observers) {
        _collectorsOnly = _collectorsOnly && o.collector != nullptr;
        if (o.collector == nullptr || o.collectsAdded) {
            _hearing |= static_cast<uint8_t>(Change::Added);
        }
        if (o.collector == nullptr || o.collectsRemoved) {
            _hearing |= static_cast<uint8_t>(Change::Removed);
        }
        if (o.collector != nullptr && o.collectsAdded) {
            collecting(Change::Added, o.collector);
        }
        if (o.collector != nullptr && o.collectsRemoved) {
            collecting(Change::Removed, o.collector);
        }
    }
    // Last, so that the context finds the tables complete.
    _context.OnGroupObserversChanged(*this);
}

std::string Group::ToString() const {
    return _matcher.ToString() + " of context " + _context.name();
}

}  // namespace Brindlewood::Engine

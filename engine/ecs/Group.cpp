#include "engine/ecs/Group.h"

#include <algorithm>

#include "engine/ecs/Collector.h"
#include "engine/ecs/EcsError.h"
#include "engine/ecs/Entity.h"

namespace Brindlewood::Engine {

Group::Group(const Matcher& matcher, const std::string& contextName)
    : _matcher(matcher), _contextName(contextName) {}

void Group::GetEntities(std::vector<Entity*>& buffer) const {
    buffer.clear();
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

void Group::AddObserver(IGroupObserver* observer) {
    auto same = [observer](const Observer& o) { return o.observer == observer; };
    if (std::find_if(_observers.begin(), _observers.end(), same) == _observers.end()) {
        _observers.push_back({observer, nullptr, false, false});
    }
}

void Group::AddCollector(Collector* collector, bool collectsAdded, bool collectsRemoved) {
    AddObserver(collector);
    for (Observer& o : _observers) {
        if (o.observer == collector && o.collector == nullptr) {
            o = {collector, collector, collectsAdded, collectsRemoved};
        }
    }
}

void Group::RemoveObserver(IGroupObserver* observer) {
    std::erase_if(_observers, [observer](const Observer& o) { return o.observer == observer; });
}

std::string Group::ToString() const {
    return _matcher.ToString() + " of context " + _contextName;
}

void Group::Dispatch(Change change, Entity* entity, int index, IComponent* component) {
    if (change == Change::Added) {
        for (const Observer& o : _observers) {
            if (o.collector == nullptr) {
                o.observer->OnEntityAdded(*this, entity, index, component);
            } else if (o.collectsAdded) {
                o.collector->Collect(entity);
            }
        }
    } else if (change == Change::Removed) {
        for (const Observer& o : _observers) {
            if (o.collector == nullptr) {
                o.observer->OnEntityRemoved(*this, entity, index, component);
            } else if (o.collectsRemoved) {
                o.collector->Collect(entity);
            }
        }
    }
}

void Group::UpdateEntity(Entity* entity, int index, IComponent* previous, IComponent* current) {
    if (!_entities.Contains(entity)) {
        return;
    }
    for (const Observer& o : _observers) {
        if (o.collector == nullptr) {
            o.observer->OnEntityReplaced(*this, entity, index, previous, current);
        } else {
            o.collector->Collect(entity);  // a replace is a removal and an addition at once
        }
    }
}

}  // namespace Brindlewood::Engine

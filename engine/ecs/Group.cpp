#include "engine/ecs/Group.h"

#include <algorithm>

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
    if (std::find(_observers.begin(), _observers.end(), observer) == _observers.end()) {
        _observers.push_back(observer);
    }
}

void Group::RemoveObserver(IGroupObserver* observer) {
    _observers.erase(std::remove(_observers.begin(), _observers.end(), observer), _observers.end());
}

std::string Group::ToString() const {
    return _matcher.ToString() + " of context " + _contextName;
}

void Group::Dispatch(Change change, Entity* entity, int index, IComponent* component) {
    if (change == Change::Added) {
        for (IGroupObserver* o : _observers) {
            o->OnEntityAdded(*this, entity, index, component);
        }
    } else if (change == Change::Removed) {
        for (IGroupObserver* o : _observers) {
            o->OnEntityRemoved(*this, entity, index, component);
        }
    }
}

}  // namespace Brindlewood::Engine

#pragma once

#include <vector>

#include "engine/ecs/Collector.h"
#include "engine/ecs/Context.h"
#include "engine/ecs/Entity.h"
#include "engine/ecs/EntitySnapshot.h"
#include "engine/ecs/Systems.h"

namespace Brindlewood::Engine {

// A system that runs in the execute phase only when its collector gathered entities since its
// last run. It keeps those that pass Filter (retained while the step runs), clears the
// collector, and calls Execute(entities) once with the kept list; the list is released and
// emptied afterwards, also when the step throws. Entities collected while the step runs wait
// in the collector for the next run.
template <class TEntity>
class ReactiveSystem : public IExecuteSystem {
public:
    ReactiveSystem(Context& context, const TriggerOnEvent& trigger)
        : _collector(context.GetGroup(trigger.matcher), trigger.event) {
        ReserveBuffer(_buffer, 0);  // room for a busy frame from the start
    }
    ReactiveSystem(Context& context, const Matcher& matcher, GroupEvent event = GroupEvent::Added)
        : _collector(context.GetGroup(matcher), event) {
        ReserveBuffer(_buffer, 0);  // room for a busy frame from the start
    }

    void Execute() final {
        if (_collector.count() == 0) {
            return;
        }
        for (Entity* e : _collector.collectedEntities()) {
            auto* typed = static_cast<TEntity*>(e);
            if (Filter(typed)) {
                typed->Retain(this);
                _buffer.push_back(typed);
            }
        }
        _collector.ClearCollectedEntities();
        if (_buffer.empty()) {
            return;
        }
        try {
            Execute(_buffer);
        } catch (...) {
            ReleaseBuffer();
            throw;
        }
        ReleaseBuffer();
    }

    void Activate() { _collector.Activate(); }
    void Deactivate() { _collector.Deactivate(); }
    void Clear() { _collector.ClearCollectedEntities(); }
    const Collector& collector() const { return _collector; }

protected:
    virtual bool Filter(TEntity* entity) = 0;
    virtual void Execute(std::vector<TEntity*>& entities) = 0;

private:
    void ReleaseBuffer() {
        for (TEntity* e : _buffer) {
            e->Release(this);
        }
        _buffer.clear();
    }

    Collector _collector;
    std::vector<TEntity*> _buffer;
};

// Destroys every entity of a reactive system's list that is still alive (commands that the
// system consumed).
template <class TEntity>
void DestroyEntities(const std::vector<TEntity*>& entities) {
    for (TEntity* e : entities) {
        if (e->isEnabled()) {
            e->Destroy();
        }
    }
}

}  // namespace Brindlewood::Engine

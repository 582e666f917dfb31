/*
 * Sorts systems into phases on Add and runs each phase from its own list. The phase lists hold
 * plain pointers into _members, which owns the systems.
 */
#include "engine/ecs/Systems.h"

namespace Brindlewood::Engine {

Systems::~Systems() {
    // Later systems may watch groups that earlier ones made; tear down in reverse.
    while (!_members.empty()) {
        _members.pop_back();
    }
}

Systems& Systems::Add(std::unique_ptr<ISystem> system) {
    if (auto* s = dynamic_cast<IInitializeSystem*>(system.get())) {
        _initialize.push_back(s);
    }
    // Separate tests, not a chain, because one system may join several phases.
    if (auto* s = dynamic_cast<IExecuteSystem*>(system.get())) {
        _execute.push_back(s);
    }
    if (auto* s = dynamic_cast<ICleanupSystem*>(system.get())) {
        _cleanup.push_back(s);
    }
    // Moved last: the casts above still need the pointer.
    _members.push_back(std::move(system));
    return *this;
}

void Systems::Initialize() {
    for (IInitializeSystem* s : _initialize) {
        s->Initialize();
    }
}

void Systems::Execute() {
    for (IExecuteSystem* s : _execute) {
        s->Execute();
    }
}

void Systems::Cleanup() {
    for (ICleanupSystem* s : _cleanup) {
        s->Cleanup();
    }
}

}  // namespace Brindlewood::Engine

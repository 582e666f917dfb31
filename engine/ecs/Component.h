#pragma once

#include <string_view>
#include <typeindex>

namespace Brindlewood::Engine {

// Base of every component. Components are plain records; the framework recycles their
// instances per component index.
struct IComponent {
    virtual ~IComponent() = default;
    // Flags have no fields and share one instance per flag type, which the framework never frees.
    virtual bool IsSharedInstance() const { return false; }
};

// A component type as the framework reports it: its readable full name and its C++ type.
struct ComponentType {
    std::string_view fullName;
    std::type_index type;
};

}  // namespace Brindlewood::Engine

#pragma once

#include <concepts>
#include <string_view>
#include <type_traits>
#include <typeindex>

namespace Brindlewood::Engine {

// Base of every component. Components are plain records; the framework recycles their
// instances per component index.
struct IComponent {
    virtual ~IComponent() = default;
    // Flags have no fields and share one instance per flag type, which the framework never frees.
    virtual bool IsSharedInstance() const { return false; }
};

// Whether fields of these types can be copied as bytes: a component whose fields all can
// says so with `static constexpr bool kPlain = kPlainFields<decltype(field)...>;` (the entity
// generator writes it), and a walk then keeps copies of its instances side by side instead of
// pointers to them.
template <class... Fields>
inline constexpr bool kPlainFields = (std::is_trivially_copyable_v<Fields> && ...);

// Final as well, so that every instance at its index is exactly a C and a copy loses nothing.
template <class C>
concept PlainComponent = std::derived_from<C, IComponent> && std::is_final_v<C> && requires {
    { C::kPlain } -> std::convertible_to<bool>;
} && C::kPlain;

// A component type as the framework reports it: its readable full name and its C++ type.
struct ComponentType {
    std::string_view fullName;
    std::type_index type;
};

}  // namespace Brindlewood::Engine

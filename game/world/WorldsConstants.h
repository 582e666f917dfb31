#pragma once

#include <string_view>

namespace Brindlewood::Tessellon {

// Saved keys of the worlds.
struct WorldsConstants {
    static constexpr std::string_view CurrentWorld = "CurrentWorld";
    static constexpr std::string_view UnlockedWorlds = "UnlockedWorlds";
};

}  // namespace Brindlewood::Tessellon

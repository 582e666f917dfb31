#pragma once

#include <string_view>

#include "engine/ecs/Systems.h"

namespace Brindlewood::Tessellon {

// A named list of systems. The name only helps a reader; it is not kept.
class Feature : public Engine::Systems {
public:
    Feature() = default;
    explicit Feature(std::string_view /*name*/) {}
};

}  // namespace Brindlewood::Tessellon

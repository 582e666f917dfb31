#pragma once

#include <string_view>

#include "engine/ecs/Systems.h"

namespace Brindlewood::Engine {

// A named list of systems. The name only helps a reader; it is not kept.
class Feature : public Systems {
public:
    Feature() = default;
    explicit Feature(std::string_view /*name*/) {}
};

}  // namespace Brindlewood::Engine

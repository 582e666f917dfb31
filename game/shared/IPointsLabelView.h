#pragma once

#include <string>

#include "engine/core/Math.h"

namespace Brindlewood::Tessellon {

// Something that shows a floating points or streak label.
class IPointsLabelView {
public:
    virtual ~IPointsLabelView() = default;
    virtual void Fire(const std::string& text, Engine::Color color) = 0;
};

}  // namespace Brindlewood::Tessellon

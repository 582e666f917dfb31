#pragma once

#include <cstdint>

namespace Brindlewood::Tessellon {

// Kinds of floating points label.
enum class PointsLabelType : int32_t {
    Score = 0,
    PerfectStreak = 1,
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace Brindlewood::Engine {

// Where a touch is in its life in the current frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as the current frame sees it.
struct Touch {
    int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    // Window pixels, origin top-left, y down.
    Vector2 position;
};

}  // namespace Brindlewood::Engine

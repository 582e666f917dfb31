#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace Brindlewood::Tessellon {

// Level numbers come from saved progress, so any 32-bit value can reach them: the arithmetic
// on them saturates instead of overflowing. Level 1 is the tutorial, level 2 the manifest's
// first entry.
struct LevelNumbers {
    // The level after `number`; the largest number stays where it is.
    static constexpr int32_t Next(int32_t number) {
        return number < std::numeric_limits<int32_t>::max() ? number + 1 : number;
    }

    // The manifest entry a level number plays: numbers before level 2 play the first entry,
    // numbers past the end the last one. `count` must be at least 1.
    static constexpr size_t ManifestIndex(int32_t number, size_t count) {
        const int64_t index = static_cast<int64_t>(number) - 2;
        const int64_t last = static_cast<int64_t>(count) - 1;
        return static_cast<size_t>(std::clamp<int64_t>(index, 0, std::max<int64_t>(last, 0)));
    }
};

}  // namespace Brindlewood::Tessellon

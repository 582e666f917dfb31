#pragma once

#include <cstdint>
#include <string>

namespace Brindlewood::Tessellon {

// A position on the musical grid: bar, count (beat) 1-4 within the bar, sixteenth 1-4 within
// the count. Bars up to 0 are the count-in before a level's first bar.
class BeatTime {
public:
    constexpr BeatTime() = default;
    constexpr BeatTime(int32_t bar, int32_t count, int32_t sixteenth)
        : _bar(bar), _count(count), _sixteenth(sixteenth) {}

    constexpr int32_t Bar() const { return _bar; }
    constexpr int32_t Count() const { return _count; }
    constexpr int32_t Sixteenth() const { return _sixteenth; }

    constexpr bool operator==(const BeatTime&) const = default;

    // "BeatTime [bar / count / sixteenth]".
    std::string ToString() const {
        return "BeatTime [" + std::to_string(_bar) + " / " + std::to_string(_count) + " / " +
               std::to_string(_sixteenth) + "]";
    }

private:
    int32_t _bar = 0;
    int32_t _count = 0;
    int32_t _sixteenth = 0;
};

}  // namespace Brindlewood::Tessellon

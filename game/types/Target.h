#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "game/types/BeatTime.h"

namespace Brindlewood::Tessellon {

// One tap target of a level: when, which cell, and the note it plays.
class Target {
public:
    static constexpr const char* DefaultNoteName = "tom_low";

    Target() : _noteName(DefaultNoteName) {}
    // Without a note name the target plays the default note.
    Target(BeatTime time, int32_t x, int32_t y) : Target(time, x, y, DefaultNoteName) {}
    Target(BeatTime time, int32_t x, int32_t y, std::string noteName)
        : _time(time), _x(x), _y(y), _noteName(std::move(noteName)) {}

    const BeatTime& Time() const { return _time; }
    int32_t X() const { return _x; }
    int32_t Y() const { return _y; }
    const std::string& NoteName() const { return _noteName; }

    bool operator==(const Target&) const = default;

    // "Target [bar / count / sixteenth] x=X, y=Y"; the note is not part of it.
    std::string ToString() const {
        return "Target [" + std::to_string(_time.Bar()) + " / " + std::to_string(_time.Count()) +
               " / " + std::to_string(_time.Sixteenth()) + "] x=" + std::to_string(_x) +
               ", y=" + std::to_string(_y);
    }

private:
    BeatTime _time;
    int32_t _x = 0;
    int32_t _y = 0;
    std::string _noteName;
};

}  // namespace Brindlewood::Tessellon

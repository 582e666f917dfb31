#pragma once

#include <cstdint>
#include <stdexcept>

#include "game/types/BeatTime.h"
#include "game/types/Target.h"

namespace Brindlewood::Tessellon {

// Conversions between grid positions, sixteenth counts and frame-clock seconds. Four counts per
// bar, four sixteenths per count. Offsets on the grid are single precision: with a = 60 / bpm
// (one count), bar and count terms are summed first, then the sixteenth term. Moments on the
// frame clock add the offset to the reference time in double precision, which keeps them to
// the sample after hours of play.
class BeatUtils {
public:
    static constexpr int32_t CountsPerBar = 4;
    static constexpr int32_t SixteenthsPerCount = 4;
    static constexpr int32_t SixteenthsPerBar = 16;

    // The frame-clock time at which the target is due.
    static double GetTargetTime(const Target& target, double beatReferenceTime, int32_t bpm);
    static double GetRealTime(const BeatTime& beatTime, double beatReferenceTime, int32_t bpm);
    // Seconds from `from` to `to`; negative when `to` lies before `from`.
    static float GetDeltaTime(const BeatTime& from, const BeatTime& to, int32_t bpm);
    // One-based: (1, 1, 1) is 1, (2, 1, 1) is 17, (0, 1, 1) is -15. Wraps like 32-bit integers.
    static int32_t GetTotalSixteenths(const BeatTime& beatTime);
    // Inverse of GetTotalSixteenths for sixteenths >= 1; std::invalid_argument otherwise.
    static BeatTime GetBeatTimeFromSixteenths(int32_t sixteenths);
};

}  // namespace Brindlewood::Tessellon

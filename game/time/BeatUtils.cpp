/*
 * Converts between bar/count/sixteenth positions, flat sixteenth counts and seconds. The
 * conversions to seconds take component differences in 64 bits and hand them to Offset;
 * GetTargetTime and GetRealTime then add the reference time, while GetDeltaTime needs none. The
 * flat count is computed in 64 bits as well and narrowed by Wrap.
 */
#include "game/time/BeatUtils.h"

#include <string>

namespace Brindlewood::Tessellon {

namespace {

// Bar and count terms first, then the sixteenth term, all in single precision. The differences
// come in 64 bits: two 32-bit positions can lie further apart than 32 bits can count.
float Offset(int64_t bars, int64_t counts, int64_t sixteenths, int32_t bpm) {
    float a = 60.0f / static_cast<float>(bpm);
    float barsAndCounts = 4.0f * a * static_cast<float>(bars) + a * static_cast<float>(counts);
    return barsAndCounts + (a / 4.0f) * static_cast<float>(sixteenths);
}

int32_t Wrap(int64_t v) {
    // Going through uint32_t keeps the low 32 bits, so a total outside the range wraps modulo
    // 2^32.
    return static_cast<int32_t>(static_cast<uint32_t>(v));
}

}  // namespace

double BeatUtils::GetTargetTime(const Target& target, double beatReferenceTime, int32_t bpm) {
    return GetRealTime(target.Time(), beatReferenceTime, bpm);
}

double BeatUtils::GetRealTime(const BeatTime& beatTime, double beatReferenceTime, int32_t bpm) {
    // Positions are one-based, so (1, 1, 1) falls on the reference time itself. At 120 bpm, (2, 1,
    // 3) is 2.0 + 0.25 = 2.25 s after it.
    return beatReferenceTime + static_cast<double>(Offset(static_cast<int64_t>(beatTime.Bar()) - 1,
                                      static_cast<int64_t>(beatTime.Count()) - 1,
                                      static_cast<int64_t>(beatTime.Sixteenth()) - 1, bpm));
}

float BeatUtils::GetDeltaTime(const BeatTime& from, const BeatTime& to, int32_t bpm) {
    return Offset(static_cast<int64_t>(to.Bar()) - from.Bar(),
                  static_cast<int64_t>(to.Count()) - from.Count(),
                  static_cast<int64_t>(to.Sixteenth()) - from.Sixteenth(), bpm);
}

int32_t BeatUtils::GetTotalSixteenths(const BeatTime& beatTime) {
    int64_t bars = static_cast<int64_t>(beatTime.Bar()) - 1;
    int64_t counts = static_cast<int64_t>(beatTime.Count()) - 1;
    return Wrap(16 * bars + 4 * counts + static_cast<int64_t>(beatTime.Sixteenth()));
}

BeatTime BeatUtils::GetBeatTimeFromSixteenths(int32_t sixteenths) {
    if (sixteenths <= 0) {
        throw std::invalid_argument("BeatUtils: Invalid sixteenths argument: " +
                                    std::to_string(sixteenths));
    }
    // Subtracting one before the remainder keeps multiples of 4 at sixteenth 4 instead of 0. For
    // 23: sixteenth 3, count (20 / 4) % 4 + 1 = 2, bar 20 / 16 + 1 = 2.
    int32_t sixteenth = (sixteenths - 1) % 4 + 1;
    int32_t count = ((sixteenths - sixteenth) / 4) % 4 + 1;
    int32_t bar = (sixteenths - sixteenth) / 16 + 1;
    return BeatTime(bar, count, sixteenth);
}

}  // namespace Brindlewood::Tessellon

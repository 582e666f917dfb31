#pragma once

#include <algorithm>

namespace Brindlewood::Tessellon::Lab {

// A late tap is registered in a frame this short, so that it is judged before its moment
// would pass at the end of a longer one.
inline constexpr double kShortFrame = 0.0002;
// How near a frame's end counts as on a boundary.
inline constexpr double kBoundaryTolerance = 1e-7;

// The frame that registers a touch: one frame ends at `start` (unless negative) and the next,
// which registers it, at `end`. The judged error is the part of that frame nearest the moment.
struct TapFrame {
    double start;
    double end;
};

// The frame for a tap `error` seconds off `moment` (negative: early), with frames `frame` long.
inline TapFrame PlanTap(double moment, double error, double frame) {
    if (error < 0.0) {
        return {-1.0, moment + error};
    }
    if (error > 0.0) {
        const double start = moment + error;
        return {start, start + std::min(frame, kShortFrame)};
    }
    return {moment - frame / 2.0, moment + frame / 2.0};  // the moment mid-frame
}

// Whether a frame ending at `frameEnd` registers the tap.
inline bool IsDue(const TapFrame& tap, double frameEnd) {
    return tap.end <= frameEnd + kBoundaryTolerance;
}

// Where the frame starting at `now` ends: `frame` later, or earlier on the first planned
// boundary (or `stopAt`, unless negative) on the way.
template <typename Taps>
double NextFrameEnd(double now, double frame, const Taps& taps, double stopAt = -1.0) {
    double end = now + frame;
    auto limit = [&](double boundary) {
        if (boundary > now + kBoundaryTolerance && boundary < end) {
            end = boundary;
        }
    };
    for (const TapFrame& tap : taps) {
        limit(tap.start);
        limit(tap.end);
    }
    limit(stopAt);
    return end;
}

}  // namespace Brindlewood::Tessellon::Lab

#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/lab/Autoplay.h"

namespace Brindlewood::Tessellon::Lab {

// When each note of an autoplay run is heard, measured from the run's own sound: the run is
// played twice, once as it is and once with the notes silent; the difference is the notes
// alone, and each note the game scheduled is found in it to the sample by matching its clip.
// Times are on the frame clock (output sample k is heard at k / 48000 s plus the device's
// latency).
struct HeardNote {
    std::string clip;
    double heardTime = 0.0;   // frame clock
    double targetTime = 0.0;  // the nearest judged moment of a verdict; NaN when none is near
    double targetErrorMs = 0.0;
    double gridErrorMs = 0.0;  // from the nearest sixteenth of the music as it plays
};

struct NoteTimingReport {
    std::vector<HeardNote> notes;
    int notFound = 0;  // notes scheduled but not found in the sound
    int unmatched = 0;  // notes heard with no judged moment within 50 ms
    double maxTargetErrorMs = 0.0;
    double maxGridErrorMs = 0.0;
    nlohmann::ordered_json summary;  // the autoplay summary of the run with notes
};

NoteTimingReport MeasureNoteTiming(AutoplayOptions options);

}  // namespace Brindlewood::Tessellon::Lab

// What the player hears: every note of a level, found in the run's own sound, sounds on the
// music's sixteenth grid and at the moment its tap is judged against, whatever the frame rate
// and the sound card's buffers and latency.
#include <string>

#include <gtest/gtest.h>

#include "tools/lab/NoteTiming.h"

namespace {

using Brindlewood::Tessellon::Lab::AutoplayOptions;
using Brindlewood::Tessellon::Lab::MeasureNoteTiming;
using Brindlewood::Tessellon::Lab::NoteTimingReport;

struct Device {
    int fps;
    int buffer;  // 0: the ideal device
    double latencyMs;
};

void PrintTo(const Device& d, std::ostream* os) {
    *os << d.fps << " fps, buffers of " << d.buffer << ", " << d.latencyMs << " ms";
}

class HeardNotes : public ::testing::TestWithParam<Device> {};

}  // namespace

TEST_P(HeardNotes, EveryNoteIsHeardOnTheGridAndAtItsJudgedMomentWithinAMillisecond) {
    const Device d = GetParam();
    for (int level : {1, 3}) {  // the tutorial's attempts, and a level with a count-in
        SCOPED_TRACE("level " + std::to_string(level));
        AutoplayOptions options;
        options.level = level;
        options.fps = d.fps;
        options.deviceBuffer = d.buffer;
        options.deviceLatencyMs = d.latencyMs;
        const NoteTimingReport report = MeasureNoteTiming(options);
        EXPECT_TRUE(report.summary["finished"].get<bool>());
        EXPECT_GE(report.notes.size(), 4u);
        EXPECT_EQ(report.notFound, 0);
        EXPECT_EQ(report.unmatched, 0);
        EXPECT_LT(report.maxGridErrorMs, 1.0);
        EXPECT_LT(report.maxTargetErrorMs, 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, HeardNotes,
                         ::testing::Values(Device{59, 512, 40.0}, Device{30, 2048, 40.0},
                                           Device{144, 256, 40.0}, Device{59, 0, 0.0}));

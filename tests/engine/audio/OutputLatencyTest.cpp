// The browser's latency reports reach the heard clock without jumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SdlAudioDevice.h"

using namespace Brindlewood::Engine;

namespace {

// Delays are in milliseconds here and in the probes; the filter takes and returns seconds, so the
// test converts both ways.
struct Report {
    double ms;
    bool running;
    bool whole;
    double at;  // seconds
};

struct Probe {
    double at;  // seconds
    double expectedMs;
};

struct LatencyCase {
    std::string name;
    std::vector<Report> reports;  // fed in order, each before the probes at or after its time
    std::vector<Probe> probes;
};

void PrintTo(const LatencyCase& c, std::ostream* os) { *os << c.name; }

class LatencyAdoption : public ::testing::TestWithParam<LatencyCase> {};

}  // namespace

TEST_P(LatencyAdoption, FollowsTheRule) {
    const LatencyCase& c = GetParam();
    OutputLatencyFilter filter;
    size_t next = 0;
    for (const Probe& probe : c.probes) {
        // Both lists must ascend in time, as one index walks the reports. A report at the same
        // instant as a probe goes in first: the first case expects 40 at 2 s from the report made
        // at 2 s.
        while (next < c.reports.size() && c.reports[next].at <= probe.at) {
            const Report& r = c.reports[next++];
            filter.Read({r.ms / 1000.0, r.running, r.whole}, r.at);
        }
        EXPECT_NEAR(filter.At(probe.at) * 1000.0, probe.expectedMs, 1e-9) << "at " << probe.at;
    }
}

// A change is measured from the figure in use: with 20 held, 21.9 and 18.1 are each 1.9 away and
// both are ignored, though they are 3.8 apart. A glide starts when its report arrives: 20 aiming
// at 30 from 1 s reads 23.25 at 4.25 s and stops at 30 at 11 s. If 10 is reported at 4 s, the
// glide turns at 23 and needs 13 s to come down. A stopped report leaves 20 in use, so the next
// glide starts there and not from 0.
INSTANTIATE_TEST_SUITE_P(
    OutputLatencyFilter, LatencyAdoption,
    ::testing::Values(
        LatencyCase{"reports before the audio runs are not taken",
                    {{0, false, true, 0}, {30, false, true, 1}, {40, true, true, 2}},
                    {{0.5, 0}, {1.5, 0}, {2, 40}, {3, 40}}},
        LatencyCase{"the first whole running report is taken at once",
                    {{10, true, false, 4}, {25, true, true, 5}},
                    {{4.5, 0}, {5, 25}, {100, 25}}},
        LatencyCase{"an output never measured is taken as it stands once the audio has run",
                    {{10, true, false, 3}, {10, true, false, 4}, {10, true, false, 5}},
                    {{4, 0}, {5, 10}, {9, 10}}},
        LatencyCase{"changes within the dead band are ignored",
                    {{20, true, true, 0}, {21.9, true, true, 1}, {18.1, true, true, 2},
                     {21.5, true, true, 3}},
                    {{1, 20}, {2, 20}, {3.5, 20}, {10, 20}}},
        LatencyCase{"a larger change glides at a millisecond a second",
                    {{20, true, true, 0}, {30, true, true, 1}, {30, true, true, 2}},
                    {{1, 20}, {1.5, 20.5}, {2, 21}, {4.25, 23.25}, {11, 30}, {50, 30}}},
        LatencyCase{"a drop glides down the same way",
                    {{40, true, true, 0}, {35, true, true, 10}},
                    {{10, 40}, {12, 38}, {15, 35}, {20, 35}}},
        LatencyCase{"a new aim mid-glide turns the glide from where it is",
                    {{20, true, true, 0}, {30, true, true, 1}, {10, true, true, 4}},
                    {{4, 23}, {5, 22}, {17, 10}}},
        LatencyCase{"the audio stopping later keeps the figure in use",
                    {{20, true, true, 0}, {0, false, false, 1}, {30, true, true, 2}},
                    {{1.5, 20}, {3, 21}}}));

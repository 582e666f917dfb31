// The browser's latency reports reach the heard clock without jumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/SdlAudioDevice.h"

using namespace Brindlewood::Engine;

namespace {

struct Report {
    double ms;
    bool running;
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
        while (next < c.reports.size() && c.reports[next].at <= probe.at) {
            const Report& r = c.reports[next++];
            filter.Read(r.ms / 1000.0, r.running, r.at);
        }
        EXPECT_NEAR(filter.At(probe.at) * 1000.0, probe.expectedMs, 1e-9) << "at " << probe.at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    OutputLatencyFilter, LatencyAdoption,
    ::testing::Values(
        LatencyCase{"reports before the audio runs are not taken",
                    {{0, false, 0}, {30, false, 1}, {40, true, 2}},
                    {{0.5, 0}, {1.5, 0}, {2, 40}, {3, 40}}},
        LatencyCase{"the first running report is taken whole",
                    {{25, true, 5}},
                    {{4, 0}, {5, 25}, {100, 25}}},
        LatencyCase{"changes within the dead band are ignored",
                    {{20, true, 0}, {21.9, true, 1}, {18.1, true, 2}, {21.5, true, 3}},
                    {{1, 20}, {2, 20}, {3.5, 20}, {10, 20}}},
        LatencyCase{"a larger change glides at a millisecond a second",
                    {{20, true, 0}, {30, true, 1}, {30, true, 2}},
                    {{1, 20}, {1.5, 20.5}, {2, 21}, {4.25, 23.25}, {11, 30}, {50, 30}}},
        LatencyCase{"a drop glides down the same way",
                    {{40, true, 0}, {35, true, 10}},
                    {{10, 40}, {12, 38}, {15, 35}, {20, 35}}},
        LatencyCase{"a new aim mid-glide turns the glide from where it is",
                    {{20, true, 0}, {30, true, 1}, {10, true, 4}},
                    {{4, 23}, {5, 22}, {17, 10}}},
        LatencyCase{"the audio stopping later keeps the figure in use",
                    {{20, true, 0}, {0, false, 1}, {30, true, 2}},
                    {{1.5, 20}, {3, 21}}}));

// The SYNC screen played through the headless game: a player whose taps come late by the same
// amount on every click saves that amount, and is then judged as if on time.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tools/lab/Autoplay.h"
#include "tools/lab/Calibrate.h"

namespace {

namespace fs = std::filesystem;
using Brindlewood::Tessellon::Lab::Autoplay;
using Brindlewood::Tessellon::Lab::AutoplayOptions;
using Brindlewood::Tessellon::Lab::Calibrate;
using Brindlewood::Tessellon::Lab::CalibrateOptions;

struct Player {
    double lateMs;
    int fps;
    int buffer;
    double latencyMs;
};

void PrintTo(const Player& p, std::ostream* os) {
    *os << p.lateMs << " ms late at " << p.fps << " fps, buffers of " << p.buffer << ", "
        << p.latencyMs << " ms";
}

class CalibrationFlow : public ::testing::TestWithParam<Player> {};

}  // namespace

TEST_P(CalibrationFlow, ThePlayersLatenessIsSavedAndTakenOutOfTheJudgement) {
    const Player p = GetParam();
    const fs::path save = fs::temp_directory_path() /
                          ("tessellon-calibration-" + std::to_string(::getpid()) + "-" +
                           std::to_string(static_cast<int>(p.lateMs)) + "-" +
                           std::to_string(p.buffer));
    fs::remove_all(save);

    CalibrateOptions calibrate;
    calibrate.tapOffsetMs = p.lateMs;
    calibrate.fps = p.fps;
    calibrate.deviceBuffer = p.buffer;
    calibrate.deviceLatencyMs = p.latencyMs;
    calibrate.saveDir = save;
    const auto calibrated = Calibrate(calibrate);
    ASSERT_TRUE(calibrated.savedOffsetMs.has_value());
    EXPECT_NEAR(*calibrated.savedOffsetMs, p.lateMs, 2.0);
    EXPECT_EQ(calibrated.events.back()["offset_ms"], *calibrated.savedOffsetMs);

    // One headless game at a time: each run gives back its summary and verdicts.
    struct Played {
        nlohmann::ordered_json summary;
        std::vector<nlohmann::ordered_json> verdicts;
    };
    auto play = [&](double errorMs, const fs::path& dir) {
        AutoplayOptions options;
        options.level = 3;
        options.fps = p.fps;
        options.deviceBuffer = p.buffer;
        options.deviceLatencyMs = p.latencyMs;
        options.timingErrorMs = errorMs;
        options.saveDir = dir;
        Autoplay run(options);
        run.Run();
        return Played{run.Summary(), run.EventsOf("verdict")};
    };
    const Played late = play(p.lateMs, save);     // the same player, after calibrating
    const Played onTime = play(0.0, fs::path());  // a perfect player on a fresh save
    EXPECT_EQ(late.summary["score"], onTime.summary["score"]);
    EXPECT_TRUE(late.summary["finished"].get<bool>());
    ASSERT_EQ(late.verdicts.size(), onTime.verdicts.size());
    for (const auto& v : late.verdicts) {
        EXPECT_NEAR(v["delta"].get<double>(), 0.0, 2e-3) << v.dump();
    }
    fs::remove_all(save);
}

INSTANTIATE_TEST_SUITE_P(Players, CalibrationFlow,
                         ::testing::Values(Player{35.0, 60, 0, 0.0}, Player{35.0, 59, 512, 40.0},
                                           Player{-20.0, 30, 2048, 40.0}));

#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace Brindlewood::Tessellon::Lab {

struct CalibrateOptions {
    double tapOffsetMs = 0.0;  // every tap comes this long after its click is heard
    int fps = 60;
    uint64_t seed = 1;
    std::filesystem::path resources;
    std::filesystem::path saveDir;  // empty: a fresh folder, removed at the end
    int deviceBuffer = 0;
    double deviceLatencyMs = 0.0;
};

struct CalibrateResult {
    std::vector<nlohmann::ordered_json> events;  // config, clicks, taps, saved, summary
    std::optional<int32_t> savedOffsetMs;         // empty when nothing was saved in time
};

// Plays the SYNC screen as a player whose taps come tapOffsetMs after each click is heard:
// opens it from the start menu, taps along until the result shows, and presses Save.
CalibrateResult Calibrate(const CalibrateOptions& options);

}  // namespace Brindlewood::Tessellon::Lab

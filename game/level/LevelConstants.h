#pragma once

namespace Brindlewood::Tessellon {

// Saved-progress key of the last finished level.
struct LevelConstants {
    static constexpr const char* FinishedLevel = "FinishedLevel";
};

}  // namespace Brindlewood::Tessellon

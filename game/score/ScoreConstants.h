#pragma once

namespace Brindlewood::Tessellon {

// Saved-progress key of the best score.
struct ScoreConstants {
    static constexpr const char* HighScore = "HighScore";
};

}  // namespace Brindlewood::Tessellon

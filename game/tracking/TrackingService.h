#pragma once

#include <cstdint>
#include <string_view>

namespace Brindlewood::Tessellon {

// The game's reports to analytics. One way only: nothing is read back and a report never
// affects play. Level names are level numbers in decimal (the tutorial is "1").
class TrackingService {
public:
    static void OnGameStarted(std::string_view levelName);
    static void OnGameFinished(std::string_view levelName, bool didWin, int32_t score);
    static void TrackCustomEvent(std::string_view eventName);
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <cstdint>
#include <string_view>

#include "engine/storage/Analytics.h"

namespace Brindlewood::Tessellon {

// The game's reports to analytics. One way only: nothing is read back and a report never
// affects play. Level names are level numbers in decimal (the tutorial is "1"). The reports go
// to the game's own analytics sink.
class TrackingService {
public:
    explicit TrackingService(Engine::IAnalyticsSink& sink) : _sink(sink) {}

    void OnGameStarted(std::string_view levelName) const;
    void OnGameFinished(std::string_view levelName, bool didWin, int32_t score) const;
    void TrackCustomEvent(std::string_view eventName) const;

private:
    Engine::IAnalyticsSink& _sink;
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include <memory>

#include "engine/storage/Analytics.h"

namespace Brindlewood::Engine {
class Scene;
class Time;
}

namespace Brindlewood::Tessellon {
class Contexts;
}

namespace Brindlewood::Tessellon::Web {

// What the page shows its tests, as `window.tessellonHook` (no game rule reads or changes
// anything here):
//   events  every judged tap ("verdict": kind success, failed or expired, the tile's x and y,
//           the timing error, the moment it was judged against), every target a tile takes
//           ("target": x, y, the frame-clock moment to tap it, the tile's centre in canvas
//           pixels as screenX and screenY), every tile's cell and centre whenever the grid
//           is laid out or moves ("tiles"), every touch that began
//           ("touch": finger, x and y in canvas pixels), every pause and resume ("pause"),
//           and every analytics event, each with the frame and the frame-clock time (the
//           latest 4000; `total` counts them all);
//   frame   the latest frame: its number, its frame-clock time, the page's clock
//           (performance.now(), ms) when it began, the score, the saved high score (null
//           until there is one), whether the tutorial runs, the audio output latency the
//           heard-position clock uses (ms) and whether the application is paused.
// A test maps a frame-clock moment t to the page's clock as frame.wallMs + (t - frame.time) *
// 1000. The analytics events reach the page through the game's PageAnalyticsSink.
class PageHook {
public:
    PageHook(Contexts& contexts, Engine::Scene& scene);
    ~PageHook();
    PageHook(const PageHook&) = delete;
    PageHook& operator=(const PageHook&) = delete;

    // Call at the start of every frame's game step: reports the touches that began in this
    // frame and the frame itself.
    void BeginFrame();

private:
    class Observers;
    std::unique_ptr<Observers> _observers;
};

// The game's analytics sink in the browser: each event goes on to the sink it wraps (the log and
// the analytics file, as without the page) and to the page's events, stamped with the frame and
// the frame-clock time instead of the wall clock.
class PageAnalyticsSink final : public Engine::IAnalyticsSink {
public:
    PageAnalyticsSink(Engine::IAnalyticsSink& next, const Engine::Time& time)
        : _next(next), _time(time) {}
    void Write(const nlohmann::ordered_json& event) override;

private:
    Engine::IAnalyticsSink& _next;
    const Engine::Time& _time;
};

}  // namespace Brindlewood::Tessellon::Web

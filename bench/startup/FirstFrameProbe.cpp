// Preloaded into `tessellon` by startup.py: notes on stderr when the first frame reaches the
// window (the first SDL_RenderPresent or, drawing in software, SDL_UpdateWindowSurface
// returns), on the monotonic clock, and with
// TESSELLON_PROBE_EXIT set ends the process right there, so start-up can be timed run after run.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "bench/startup/FrameHooks.h"

namespace {

void FrameShown() {
    static bool first = true;
    if (first) {
        first = false;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::fprintf(stderr, "first-frame-ns %lld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stderr);
        if (std::getenv("TESSELLON_PROBE_EXIT") != nullptr) {
            _exit(0);
        }
    }
}

}  // namespace

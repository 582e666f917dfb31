// Preloaded into `tessellon` by window-play.sh: plays the real window for as long as it runs, so
// its memory can be followed over minutes of play. Nothing of it is in the game: it only adds
// input events to what SDL hands the game, one per frame at most.
//
// It follows the game through the analytics file the game writes (TESSELLON_PLAY_ANALYTICS):
// before the first "game_started" it clicks the start menu's PLAY; while a level plays it
// presses Space, the debug key that taps every tile that is due; once a level has ended it
// clicks the buttons that lead into the next level. TESSELLON_PLAY_MODE picks what follows an
// ending:
//   play     (default) every level is won, then NEXT's PLAY (or a new world's SKIP) starts the
//            next one; past the last level the game replays the last, so this stays there. A
//            level lost all the same (frames too slow for the presses) is continued or restarted
//   restart  no tile is tapped, so every level is lost at its first target, and RESTART on the
//            game-over menu starts it again: level starts and ends, over and over
// Positions are the menus' buttons in canvas pixels (1080 x 1920), scaled to the window.
// With TESSELLON_PLAY_FRAMES naming a file it also keeps the count of frames shown there.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <span>

#include "bench/startup/FrameHooks.h"

namespace {

enum class State { StartMenu, Playing, Ended };

struct Point {
    float x;
    float y;
};

constexpr Point kStartPlay{540.0f, 1080.0f};
// After a level: NEXT's PLAY, a new world's SKIP and, should a level have been lost after all,
// the game-over menu's CONTINUE or RESTART (each menu's panel takes the clicks that miss).
constexpr Point kNextLevel[] = {
    {540.0f, 1260.0f}, {540.0f, 1620.0f}, {540.0f, 1072.0f}, {540.0f, 1292.0f}};
// RESTART sits below CONTINUE, or in its place when there is nothing to continue.
constexpr Point kRestart[] = {{540.0f, 1072.0f}, {540.0f, 1292.0f}};

constexpr double kSpaceEvery = 0.05;   // seconds between presses: well inside the tap window
// Seconds between clicks on a menu: time for a level that a click started to say so, before a
// second click could land on its tiles.
constexpr double kClickEvery = 2.0;
constexpr double kEndedWait = 2.0;     // the ending plays out before its menu shows
constexpr double kReadEvery = 0.1;     // seconds between looks at the analytics file

struct Probe {
    bool restartMode = false;
    const char* analytics = nullptr;
    const char* frames = nullptr;
    long long framesShown = 0;
    double framesWritten = 0.0;
    SDL_Window* window = nullptr;
    State state = State::StartMenu;
    double stateSince = 0.0;
    double lastAction = -1.0;
    double lastRead = -1.0;
    long readOffset = 0;
    int clickIndex = 0;
    // The event still to come in the next frame (a key or button let go).
    bool releasePending = false;
    SDL_Event release{};
    bool injectedThisFrame = false;
    // The last bytes of a line not yet complete.
    char partial[512] = {};
    size_t partialLength = 0;
};

Probe& TheProbe() {
    static Probe probe = [] {
        Probe p;
        const char* mode = std::getenv("TESSELLON_PLAY_MODE");
        p.restartMode = mode != nullptr && std::strcmp(mode, "restart") == 0;
        p.analytics = std::getenv("TESSELLON_PLAY_ANALYTICS");
        p.frames = std::getenv("TESSELLON_PLAY_FRAMES");
        return p;
    }();
    return probe;
}

double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Enter(Probe& p, State state, double now) {
    if (p.state != state) {
        p.state = state;
        p.stateSince = now;
        p.clickIndex = 0;
    }
}

void ReadLine(Probe& p, const char* line, size_t length, double now) {
    auto has = [&](const char* word) {
        const size_t n = std::strlen(word);
        for (size_t i = 0; i + n <= length; ++i) {
            if (std::memcmp(line + i, word, n) == 0) {
                return true;
            }
        }
        return false;
    };
    if (has("\"event\":\"game_started\"")) {
        Enter(p, State::Playing, now);
    } else if (has("\"event\":\"game_finished\"")) {
        Enter(p, State::Ended, now);
    }
}

// Reads what the game has added to its analytics file since the last look, without the heap.
void FollowAnalytics(Probe& p, double now) {
    if (p.analytics == nullptr || now - p.lastRead < kReadEvery) {
        return;
    }
    p.lastRead = now;
    const int fd = open(p.analytics, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    if (lseek(fd, p.readOffset, SEEK_SET) == p.readOffset) {
        char chunk[4096];
        ssize_t got = 0;
        while ((got = read(fd, chunk, sizeof chunk)) > 0) {
            p.readOffset += got;
            for (ssize_t i = 0; i < got; ++i) {
                if (chunk[i] == '\n') {
                    ReadLine(p, p.partial, p.partialLength, now);
                    p.partialLength = 0;
                } else if (p.partialLength < sizeof p.partial) {
                    p.partial[p.partialLength++] = chunk[i];
                }
            }
        }
    }
    close(fd);
}

// Hands the game `down` now and keeps its release, `up`, for the next frame.
bool Press(Probe& p, const SDL_Event& down, const SDL_Event& up, SDL_Event* event) {
    *event = down;
    p.release = up;
    p.releasePending = true;
    return true;
}

bool Click(Probe& p, Point at, SDL_Event* event) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(p.window, &w, &h);
    if (w <= 0 || h <= 0) {
        return false;
    }
    // The window has the canvas's shape; any letterbox is centred.
    const float scale = std::min(static_cast<float>(w) / 1080.0f, static_cast<float>(h) / 1920.0f);
    const float left = (static_cast<float>(w) - 1080.0f * scale) * 0.5f;
    const float top = (static_cast<float>(h) - 1920.0f * scale) * 0.5f;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.timestamp = SDL_GetTicks();
    down.button.windowID = SDL_GetWindowID(p.window);
    down.button.which = 0;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    down.button.clicks = 1;
    down.button.x = static_cast<int>(left + at.x * scale);
    down.button.y = static_cast<int>(top + at.y * scale);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    up.button.state = SDL_RELEASED;
    return Press(p, down, up, event);
}

bool PressSpace(Probe& p, SDL_Event* event) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.timestamp = SDL_GetTicks();
    down.key.windowID = SDL_GetWindowID(p.window);
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = SDL_SCANCODE_SPACE;
    down.key.keysym.sym = SDLK_SPACE;
    SDL_Event up = down;
    up.type = SDL_KEYUP;
    up.key.state = SDL_RELEASED;
    return Press(p, down, up, event);
}

// The one event to add to this frame, if any.
bool NextEvent(Probe& p, SDL_Event* event) {
    if (p.window == nullptr) {
        return false;
    }
    const double now = Now();
    if (p.releasePending) {
        p.releasePending = false;
        *event = p.release;
        return true;
    }
    FollowAnalytics(p, now);
    if (p.stateSince == 0.0) {
        p.stateSince = now;
    }
    switch (p.state) {
        case State::StartMenu:
            if (now - p.stateSince > 1.0 && now - p.lastAction > kClickEvery) {
                p.lastAction = now;
                return Click(p, kStartPlay, event);
            }
            return false;
        case State::Playing:
            if (!p.restartMode && now - p.lastAction > kSpaceEvery) {
                p.lastAction = now;
                return PressSpace(p, event);
            }
            return false;
        case State::Ended: {
            if (now - p.stateSince < kEndedWait || now - p.lastAction < kClickEvery) {
                return false;
            }
            p.lastAction = now;
            const std::span<const Point> points(p.restartMode ? std::span<const Point>(kRestart)
                                                              : std::span<const Point>(kNextLevel));
            return Click(p, points[static_cast<size_t>(p.clickIndex++) % points.size()], event);
        }
    }
    return false;
}

void FrameShown() {
    Probe& p = TheProbe();
    ++p.framesShown;
    const double now = Now();
    if (p.frames != nullptr && now - p.framesWritten >= 0.5) {
        p.framesWritten = now;
        char line[32];
        const int n = std::snprintf(line, sizeof line, "%lld\n", p.framesShown);
        const int fd = open(p.frames, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            if (write(fd, line, static_cast<size_t>(n)) < 0) {
                // Only a figure for the measurement is lost.
            }
            close(fd);
        }
    }
}

}  // namespace

extern "C" SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h,
                                        Uint32 flags) {
    using Create = SDL_Window* (*)(const char*, int, int, int, int, Uint32);
    static Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "SDL_CreateWindow"));
    SDL_Window* window = real(title, x, y, w, h, flags);
    if (TheProbe().window == nullptr) {
        TheProbe().window = window;
    }
    return window;
}


extern "C" int SDL_PollEvent(SDL_Event* event) {
    using Poll = int (*)(SDL_Event*);
    static Poll real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "SDL_PollEvent"));
    const int got = real(event);
    if (got != 0 || event == nullptr) {
        return got;
    }
    // SDL's queue is empty: the frame has all its real events. Add ours, one per frame.
    Probe& p = TheProbe();
    if (p.injectedThisFrame) {
        p.injectedThisFrame = false;
        return 0;
    }
    if (NextEvent(p, event)) {
        p.injectedThisFrame = true;
        return 1;
    }
    return 0;
}

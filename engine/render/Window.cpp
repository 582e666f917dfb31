/*
 * Opens the game's window, picks the back end it draws through, and turns SDL's events into input
 * and window state. OpenPortrait starts video, then makes the window, the renderer and the screen,
 * each built on the one before; the destructor takes them down in reverse. The screen and the
 * window both ask the renderer for their pixel sizes, so the two agree. PumpEvents sets the close,
 * minimised and focus flags that the header's accessors report.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GpuRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/WindowRasterBackend.h"
#include "engine/scene/CanvasViewport.h"

namespace Brindlewood::Engine {

namespace {

// The one place that picks what a window draws through. In the browser SDL's renderer draws
// with WebGL on the page's canvas, so the GPU back end serves the page as well; a back end of
// the page's own would be picked here under __EMSCRIPTEN__, in a file of its own.
// TESSELLON_RENDERER ("gpu" or "raster") in the environment decides over this choice; without
// it, SDL_RENDER_DRIVER picks one of SDL's renderers.
std::unique_ptr<RenderBackend> WindowBackend(SDL_Window* window) {
#ifndef __EMSCRIPTEN__
    const char* setting = SDL_getenv("TESSELLON_RENDERER");
    if (setting != nullptr && std::strcmp(setting, "gpu") != 0 &&
        std::strcmp(setting, "raster") != 0) {
        Log::Warning(std::string("TESSELLON_RENDERER is \"") + setting +
                     "\"; it can be \"gpu\" or \"raster\". The window draws as this machine allows.");
        // An unknown value now counts as unset, so SDL_RENDER_DRIVER and then the machine's
        // devices still decide.
        setting = nullptr;
    }
    // SDL_RENDER_DRIVER concerns SDL's renderer, which the raster back end bypasses, so setting it
    // implies "gpu".
    if (setting == nullptr && SDL_getenv("SDL_RENDER_DRIVER") != nullptr) {
        setting = "gpu";
    }
    // Even an explicit "raster" ends at SDL's renderer when the window has no surface to show
    // frames in.
    if (!Window::DrawsWithGraphicsDevice("/dev", setting)) {
        try {
            return Window::RasterBackend(window);
        } catch (const ImageError& e) {
            // A video driver without window surfaces of its own (Wayland): SDL's renderer.
            Log::Info(std::string("Drawing through SDL's renderer instead: ") + e.what());
        }
    }
#endif
    return std::make_unique<GpuRenderBackend>(window, false);
}

}  // namespace

// The window as the game's Screen.
class Window::WindowScreen final : public Screen {
public:
    // Holds the window and the renderer without owning them, so it must be destroyed before
    // either.
    WindowScreen(SDL_Window* window, Renderer& renderer) : _window(window), _renderer(renderer) {}

    int width() const override { return _renderer.outputWidth(); }
    int height() const override { return _renderer.outputHeight(); }
    float dpi() const override {
        float diagonal = 0.0f;
        const int display = SDL_GetWindowDisplayIndex(_window);
        // A density of 0 tells the caller that the display is unknown or does not say.
        if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) {
            return 0.0f;
        }
        return diagonal;
    }
    int renderWidth() const override { return _renderer.width(); }
    int renderHeight() const override { return _renderer.height(); }
    bool fullScreen() const override { return _fullScreen; }
    void SetResolution(int width, int height, bool fullScreen) override {
        if (fullScreen != _fullScreen) {
            // The desktop kind of full screen keeps the display's mode; the drawing resolution is
            // set separately, through the renderer below.
            if (SDL_SetWindowFullscreen(_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
                0) {
                Log::Warning(std::string("Cannot change to ") +
                             (fullScreen ? "full screen" : "a window") + ": " + SDL_GetError());
            } else {
                // Changed only on success: after a failure the old state stands, and the next
                // request tries again.
                _fullScreen = fullScreen;
            }
        }
        // Reached whether or not the full screen change worked, so the resolution is applied
        // either way.
        _renderer.SetResolution(width, height);
    }

private:
    SDL_Window* _window;
    Renderer& _renderer;
    bool _fullScreen = false;
};

std::unique_ptr<Window> Window::OpenPortrait(const std::string& title, Input& input,
                                             float displayShare) {
    std::unique_ptr<Window> window(new Window());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw WindowError(std::string("Cannot open a window: no display (") + SDL_GetError() +
                          ").");
    }
    // Set only once video has started, so that a throw above does not make the destructor quit a
    // subsystem that never came up.
    window->_videoStarted = true;

    SDL_Rect usable{0, 0, 0, 0};
    // When SDL gives no usable area, the size is worked out for one of 720 × 1280.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        usable = {0, 0, 720, 1280};
    }
    displayShare = std::clamp(displayShare, 0.1f, 1.0f);
    const float aspect = CanvasViewport::kWidth / CanvasViewport::kHeight;
    float height = static_cast<float>(usable.h) * displayShare;
    float width = height * aspect;
    // The height leads and the width limits. With 600 × 1280 usable and a share of 0.9, the height
    // is 1152 and the width 648; that exceeds 540, so the window becomes 540 × 960.
    if (width > static_cast<float>(usable.w) * displayShare) {
        width = static_cast<float>(usable.w) * displayShare;
        height = width / aspect;
    }
    // The floor of 90 × 160 has the same 9:16 shape and keeps a tiny display from giving a window
    // of no size.
    int w = std::max(90, static_cast<int>(std::lround(width)));
    int h = std::max(160, static_cast<int>(std::lround(height)));
#ifdef __EMSCRIPTEN__
    // In the browser the page sizes the canvas (the whole viewport); the window takes that size
    // and SDL follows the page's resizes.
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1.0 && cssHeight >= 1.0) {
        // The page's size replaces the one computed above, shape and minimum included; without a
        // usable page size the computed one stays.
        w = static_cast<int>(std::lround(cssWidth));
        h = static_cast<int>(std::lround(cssHeight));
    }
#endif

    window->_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window->_window == nullptr) {
        throw WindowError(std::string("Cannot open a window: ") + SDL_GetError());
    }
    // If the back end throws here, the unique_ptr destroys the half-built Window, whose destructor
    // copes with a null renderer and screen.
    window->_renderer = std::make_unique<Renderer>(WindowBackend(window->_window));
    window->_screen = std::make_unique<WindowScreen>(window->_window, *window->_renderer);
    SdlInput::DetectDevices(input);
    return window;
}

std::unique_ptr<RenderBackend> Window::RasterBackend(SDL_Window* window) {
    return std::make_unique<WindowRasterBackend>(window);
}

bool Window::HasGraphicsDevice(const std::filesystem::path& devices) {
    std::error_code error;
    // With an error_code, a missing or unreadable directory counts as no device instead of
    // throwing; the loop below ends on an error in the same way.
    if (std::filesystem::exists(devices / "nvidia0", error)) {
        return true;
    }
    // Mesa's drivers draw through the kernel's render nodes; one the process may not open (a
    // container's, a user outside the video group) is no device to it.
    for (std::filesystem::directory_iterator it(devices / "dri", error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
        // Both read and write access are needed; a node that fails either test is passed over and
        // the search goes on.
        if (path.filename().string().starts_with("renderD") &&
            access(path.c_str(), R_OK | W_OK) == 0) {
            return true;
        }
    }
    return false;
}

bool Window::DrawsWithGraphicsDevice(const std::filesystem::path& devices, const char* setting) {
    if (setting != nullptr && std::strcmp(setting, "gpu") == 0) {
        return true;
    }
    if (setting != nullptr && std::strcmp(setting, "raster") == 0) {
        return false;
    }
    // Null and unknown settings both arrive here, so the caller need not filter them first.
    return HasGraphicsDevice(devices);
}

Window::~Window() {
    // The screen refers to the renderer, and the renderer draws into the SDL window, so both go
    // before SDL_DestroyWindow. Left to the members' own destruction, they would outlive the
    // window, as that runs after this body.
    _screen.reset();
    _renderer.reset();
    if (_window != nullptr) {
        SDL_DestroyWindow(_window);
    }
    if (_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

Screen& Window::screen() const {
    return *_screen;
}

int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(_window);
    // SDL reports a rate of 0 when the display does not specify one; 60 then keeps callers from
    // dividing by zero.
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
        return 60;
    }
    return mode.refresh_rate;
}

int Window::pixelWidth() const {
    return _renderer->outputWidth();
}

int Window::pixelHeight() const {
    return _renderer->outputHeight();
}

void Window::PumpEvents(Input& input) {
    // Read once before the loop, so all events of one call are measured against the same window
    // size.
    const int w = pixelWidth();
    const int h = pixelHeight();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // Input sees each event first; what it takes never reaches the window handling below.
        if (SdlInput::FeedEvent(input, event, w, h)) {
            continue;
        }
        if (event.type == SDL_QUIT) {
            // Window events carry the id of their window, and those of another window are ignored.
            _closeRequested = true;
        } else if (event.type == SDL_WINDOWEVENT &&
                   event.window.windowID == SDL_GetWindowID(_window)) {
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    _closeRequested = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    _minimised = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    // Any of the three ends the minimised state, since being restored, shown or
                    // exposed means that there is something to draw again.
                    _minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Focus is kept apart from _minimised: a visible window without focus is in
                    // the background but still has something to draw.
                    _focused = false;
                    // The releases of what is held now will never arrive.
                    input.ReleaseAll();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _focused = true;
                    break;
                default:
                    break;
            }
        }
    }
}

}  // namespace Brindlewood::Engine

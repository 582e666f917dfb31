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
#include "engine/render/OffscreenRenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/scene/CanvasViewport.h"

namespace Brindlewood::Engine {

namespace {

// Without a graphics device the window draws each frame with the engine's own rasterizer, the
// one of the lab's renders, and shows it through the window's surface: SDL's software renderer
// would allocate and blend one pixel at a time, and OpenGL would be Mesa's software rasterizer,
// some 30 MB of heap and a few hundred milliseconds to start.
class WindowRasterBackend final : public RenderBackend {
public:
    // Throws ImageError when the window has no surface to show frames in.
    explicit WindowRasterBackend(SDL_Window* window) : _window(window) {
        // Else SDL would keep the surface in an OpenGL texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_GetWindowSurface(_window) == nullptr) {
            throw ImageError(std::string("The window has no surface to draw in: ") +
                             SDL_GetError());
        }
        RefreshSize();
        Log::Info("Drawing with the engine's own rasterizer.");
    }
    ~WindowRasterBackend() override {
        if (_scaledFrom != nullptr) {
            SDL_FreeSurface(_scaledFrom);
        }
    }
    WindowRasterBackend(const WindowRasterBackend&) = delete;
    WindowRasterBackend& operator=(const WindowRasterBackend&) = delete;

    std::string_view name() const override { return "raster"; }
    int width() const override { return _frame->width(); }
    int height() const override { return _frame->height(); }
    void RefreshSize() override {
        // The surface follows the window's size; it is made anew after a resize.
        if (SDL_Surface* surface = SDL_GetWindowSurface(_window)) {
            _outputWidth = std::max(surface->w, 1);
            _outputHeight = std::max(surface->h, 1);
        }
        const bool scaled = _resolutionWidth > 0 && _resolutionHeight > 0;
        const int w = scaled ? _resolutionWidth : _outputWidth;
        const int h = scaled ? _resolutionHeight : _outputHeight;
        if (_frame == nullptr || _frame->width() != w || _frame->height() != h) {
            // The textures stay: they belong to no frame.
            _frame = std::make_unique<OffscreenRenderBackend>(w, h);
            if (_scaledFrom != nullptr) {
                SDL_FreeSurface(_scaledFrom);
                _scaledFrom = nullptr;
            }
        }
    }
    void SetResolution(int width, int height) override {
        _resolutionWidth = std::max(width, 0);
        _resolutionHeight = std::max(height, 0);
        RefreshSize();
    }
    bool SetVSync(bool) override { return false; }  // the frame loop paces the frames
    int outputWidth() const override { return _outputWidth; }
    int outputHeight() const override { return _outputHeight; }

    void BeginFrame(Color clear) override { _frame->BeginFrame(clear); }
    void FillRect(Rect destination, Color color) override { _frame->FillRect(destination, color); }
    void DrawImage(const RenderTexture& texture, Rect destination, Color tint) override {
        _frame->DrawImage(texture, destination, tint);
    }
    void DrawImages(const RenderTexture& texture, std::span<const ImageQuad> quads) override {
        _frame->DrawImages(texture, quads);
    }
    void SetClip(const Rect* clip) override { _frame->SetClip(clip); }
    void EndFrame() override {
        SDL_Surface* surface = SDL_GetWindowSurface(_window);
        if (surface == nullptr) {
            return;  // minimised, or between two sizes: the next frame shows
        }
        const int w = _frame->width();
        const int h = _frame->height();
        const void* pixels = _frame->pixels().data();
        if (w == surface->w && h == surface->h) {
            if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
                return;
            }
            SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels, w * 4, surface->format->format,
                              surface->pixels, surface->pitch);
            if (SDL_MUSTLOCK(surface)) {
                SDL_UnlockSurface(surface);
            }
        } else {
            if (_scaledFrom == nullptr) {
                _scaledFrom = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), w, h,
                                                                 32, w * 4, SDL_PIXELFORMAT_RGBA32);
                if (_scaledFrom == nullptr) {
                    return;
                }
                SDL_SetSurfaceBlendMode(_scaledFrom, SDL_BLENDMODE_NONE);
            }
            SDL_BlitScaled(_scaledFrom, nullptr, surface, nullptr);
        }
        SDL_UpdateWindowSurface(_window);
    }

    void Upload(const Image& image, std::unique_ptr<RenderTexture>& texture) override {
        _frame->Upload(image, texture);
    }
    bool texturesKeepPixels() const override { return true; }

    Image Capture() const override { return _frame->Capture(); }
    Color PixelAt(int x, int y) const override { return _frame->PixelAt(x, y); }
    void SavePng(const std::filesystem::path& path) const override { _frame->SavePng(path); }

private:
    SDL_Window* _window;
    std::unique_ptr<OffscreenRenderBackend> _frame;
    // The frame as a surface, when it is drawn at another size than the window's.
    SDL_Surface* _scaledFrom = nullptr;
    int _outputWidth = 1;
    int _outputHeight = 1;
    int _resolutionWidth = 0;
    int _resolutionHeight = 0;
};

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
        setting = nullptr;
    }
    if (setting == nullptr && SDL_getenv("SDL_RENDER_DRIVER") != nullptr) {
        setting = "gpu";
    }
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
    WindowScreen(SDL_Window* window, Renderer& renderer) : _window(window), _renderer(renderer) {}

    int width() const override { return _renderer.outputWidth(); }
    int height() const override { return _renderer.outputHeight(); }
    float dpi() const override {
        float diagonal = 0.0f;
        const int display = SDL_GetWindowDisplayIndex(_window);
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
            if (SDL_SetWindowFullscreen(_window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) !=
                0) {
                Log::Warning(std::string("Cannot change to ") +
                             (fullScreen ? "full screen" : "a window") + ": " + SDL_GetError());
            } else {
                _fullScreen = fullScreen;
            }
        }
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
    window->_videoStarted = true;

    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        usable = {0, 0, 720, 1280};
    }
    displayShare = std::clamp(displayShare, 0.1f, 1.0f);
    const float aspect = CanvasViewport::kWidth / CanvasViewport::kHeight;
    float height = static_cast<float>(usable.h) * displayShare;
    float width = height * aspect;
    if (width > static_cast<float>(usable.w) * displayShare) {
        width = static_cast<float>(usable.w) * displayShare;
        height = width / aspect;
    }
    int w = std::max(90, static_cast<int>(std::lround(width)));
    int h = std::max(160, static_cast<int>(std::lround(height)));
#ifdef __EMSCRIPTEN__
    // In the browser the page sizes the canvas (the whole viewport); the window takes that size
    // and SDL follows the page's resizes.
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) == EMSCRIPTEN_RESULT_SUCCESS &&
        cssWidth >= 1.0 && cssHeight >= 1.0) {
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
    if (std::filesystem::exists(devices / "nvidia0", error)) {
        return true;
    }
    // Mesa's drivers draw through the kernel's render nodes; one the process may not open (a
    // container's, a user outside the video group) is no device to it.
    for (std::filesystem::directory_iterator it(devices / "dri", error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::path& path = it->path();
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
    return HasGraphicsDevice(devices);
}

Window::~Window() {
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
    const int w = pixelWidth();
    const int h = pixelHeight();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (SdlInput::FeedEvent(input, event, w, h)) {
            continue;
        }
        if (event.type == SDL_QUIT) {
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
                    _minimised = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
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

#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace Brindlewood::Engine {

class Input;
class RenderBackend;
class Renderer;
class Screen;

// A window that cannot be opened (no display, no renderer): the message says why.
class WindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's window: an SDL window with its renderer and its screen (window size, display
// density, rendering resolution, full screen), the screen service of a windowed game.
class Window {
public:
    // A portrait window of the canvas's shape (9:16) as large as `displayShare` of the
    // display's usable area allows, centred. Resizable; the canvas is letterboxed into it.
    // Tells `input` which devices there are (touch or not). Throws WindowError when there is no
    // display.
    static std::unique_ptr<Window> OpenPortrait(const std::string& title, Input& input,
                                                float displayShare = 0.9f);

    // Whether the machine has a graphics device that OpenGL can draw with among `devices` (the
    // system's /dev): a kernel render node this process may open for reading and writing, or an
    // NVIDIA device. A card node alone does not count: the simple display drivers of virtual
    // machines offer only that, and OpenGL would be a software rasterizer there.
    static bool HasGraphicsDevice(const std::filesystem::path& devices);

    // Whether the window draws with OpenGL (true) or with the engine's own rasterizer (false).
    // `setting` is the player's choice (TESSELLON_RENDERER: "gpu" or "raster"; null or anything
    // else: by the machine); without a choice the window draws with OpenGL where `devices` holds
    // a graphics device.
    static bool DrawsWithGraphicsDevice(const std::filesystem::path& devices, const char* setting);

    // Draws with the engine's own rasterizer and shows each frame in `window`'s surface: the
    // window's back end where there is no graphics device. Throws ImageError when the window has
    // no surface.
    static std::unique_ptr<RenderBackend> RasterBackend(SDL_Window* window);

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    Renderer& renderer() const { return *_renderer; }
    Screen& screen() const;
    // Window size in pixels (what touches and the mouse are measured in).
    int pixelWidth() const;
    int pixelHeight() const;

    // Takes every event that arrived since the last call: input goes to `input`; closing,
    // minimising and focus are noted here.
    void PumpEvents(Input& input);
    bool closeRequested() const { return _closeRequested; }
    // The refresh rate of the display the window is on, in frames a second (60 when the display
    // does not say).
    int refreshRate() const;
    // Minimised or hidden: nothing to draw.
    bool minimised() const { return _minimised; }
    // Minimised or without focus: the application counts as paused.
    bool inBackground() const { return _minimised || !_focused; }

private:
    class WindowScreen;

    Window() = default;

    SDL_Window* _window = nullptr;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<WindowScreen> _screen;
    bool _videoStarted = false;
    bool _closeRequested = false;
    bool _minimised = false;
    bool _focused = true;
};

}  // namespace Brindlewood::Engine

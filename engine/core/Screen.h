#pragma once

namespace Brindlewood::Engine {

// The screen the game is shown on: the window's own in a windowed run; in tests and headless runs
// a plain screen with settable values (1080 × 1920 at 0 dpi unless chosen).
//
// width() and height() are the window's size in pixels, the space touch and mouse positions
// are given in. The rendering resolution is the size frames are drawn at before they are
// scaled to the window; it equals the window size until SetResolution changes it.
class Screen {
public:
    virtual ~Screen() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // Dots per inch of the display; 0 when the platform cannot tell.
    virtual float dpi() const = 0;

    virtual int renderWidth() const = 0;
    virtual int renderHeight() const = 0;
    virtual bool fullScreen() const = 0;
    // Draws frames at width × height pixels from now on, full screen or in a window.
    virtual void SetResolution(int width, int height, bool fullScreen) = 0;
};

// A screen that only remembers values: the screen of headless runs and a base for fakes.
class PlainScreen : public Screen {
public:
    PlainScreen(int width = 1080, int height = 1920, float dpi = 0.0f)
        : _width(width), _height(height), _renderWidth(width), _renderHeight(height), _dpi(dpi) {}

    int width() const override { return _width; }
    int height() const override { return _height; }
    float dpi() const override { return _dpi; }
    int renderWidth() const override { return _renderWidth; }
    int renderHeight() const override { return _renderHeight; }
    bool fullScreen() const override { return _fullScreen; }
    void SetResolution(int width, int height, bool fullScreen) override;

    // The window's size changed (or a harness chooses one); the rendering resolution follows.
    void SetWindowSize(int width, int height);
    void SetDpi(float dpi) { _dpi = dpi; }

private:
    int _width;
    int _height;
    int _renderWidth;
    int _renderHeight;
    float _dpi;
    bool _fullScreen = false;
};

}  // namespace Brindlewood::Engine

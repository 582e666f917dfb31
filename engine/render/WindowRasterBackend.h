#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "engine/render/RenderBackend.h"

struct SDL_Surface;
struct SDL_Window;

namespace Brindlewood::Engine {

class OffscreenRenderBackend;

// Without a graphics device the window draws each frame with the engine's own rasterizer, the
// one of the lab's renders, and shows it through the window's surface: SDL's software renderer
// would allocate and blend one pixel at a time, and OpenGL would be Mesa's software rasterizer,
// some 30 MB of heap and a few hundred milliseconds to start. It cannot wait for the display:
// the frame loop paces its frames.
class WindowRasterBackend final : public RenderBackend {
public:
    // Throws ImageError when the window has no surface to show frames in.
    explicit WindowRasterBackend(SDL_Window* window);
    ~WindowRasterBackend() override;
    WindowRasterBackend(const WindowRasterBackend&) = delete;
    WindowRasterBackend& operator=(const WindowRasterBackend&) = delete;

    std::string_view name() const override { return "raster"; }
    int width() const override;
    int height() const override;
    void RefreshSize() override;
    void SetResolution(int width, int height) override;
    bool SetVSync(bool) override { return false; }
    int outputWidth() const override { return _outputWidth; }
    int outputHeight() const override { return _outputHeight; }

    void BeginFrame(Color clear) override;
    void FillRect(Rect destination, Color color) override;
    void DrawImage(const RenderTexture& texture, Rect destination, Color tint) override;
    void DrawImages(const RenderTexture& texture, std::span<const ImageQuad> quads) override;
    void SetClip(const Rect* clip) override;
    void EndFrame() override;

    void Upload(const Image& image, std::unique_ptr<RenderTexture>& texture) override;
    bool texturesKeepPixels() const override { return true; }

    Image Capture() const override;
    Color PixelAt(int x, int y) const override;
    void SavePng(const std::filesystem::path& path) const override;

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

}  // namespace Brindlewood::Engine

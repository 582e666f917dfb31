#pragma once

#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace Brindlewood::Engine {

// Draws into a window through SDL's renderer: on the graphics card where there is one (in the
// browser, WebGL on the page's canvas), in software where there is none. Below the window's
// own size it draws into a texture at the set resolution and shows that scaled to the window,
// keeping the frame's shape with bars.
class GpuRenderBackend final : public RenderBackend {
public:
    // Throws ImageError when the window cannot be drawn into at all.
    GpuRenderBackend(SDL_Window* window, bool vsync);
    ~GpuRenderBackend() override;
    GpuRenderBackend(const GpuRenderBackend&) = delete;
    GpuRenderBackend& operator=(const GpuRenderBackend&) = delete;

    std::string_view name() const override { return _name; }
    int width() const override { return _width; }
    int height() const override { return _height; }
    void RefreshSize() override;
    void SetResolution(int width, int height) override;
    bool SetVSync(bool vsync) override;
    int outputWidth() const override;
    int outputHeight() const override;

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
    SDL_Renderer* _renderer = nullptr;
    SDL_Texture* _frameTarget = nullptr;  // drawing resolution below the window's
    std::string _name;
    int _width = 0;
    int _height = 0;
    int _resolutionWidth = 0;
    int _resolutionHeight = 0;
    std::vector<SDL_Vertex> _vertices;  // kept between frames
    std::vector<int> _indices;
};

}  // namespace Brindlewood::Engine

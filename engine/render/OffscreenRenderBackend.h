#pragma once

#include "engine/render/RenderBackend.h"
#include "engine/render/SoftwareRasterizer.h"

namespace Brindlewood::Engine {

// Draws into a picture in memory with the engine's own rasterizer, which samples and blends
// as a graphics card does and needs no display and no video init: screenshots, tests and the
// lab's headless runs.
class OffscreenRenderBackend final : public RenderBackend {
public:
    // At least 1 × 1.
    OffscreenRenderBackend(int width, int height);

    std::string_view name() const override { return "off-screen"; }
    int width() const override { return _rasterizer.width(); }
    int height() const override { return _rasterizer.height(); }
    void RefreshSize() override {}
    void SetResolution(int, int) override {}
    bool SetVSync(bool) override { return false; }
    int outputWidth() const override { return width(); }
    int outputHeight() const override { return height(); }

    void BeginFrame(Color clear) override;
    void FillRect(Rect destination, Color color) override;
    void DrawImage(const RenderTexture& texture, Rect destination, Color tint) override;
    void DrawImages(const RenderTexture& texture, std::span<const ImageQuad> quads) override;
    void SetClip(const Rect* clip) override;
    void EndFrame() override {}

    void Upload(const Image& image, std::unique_ptr<RenderTexture>& texture) override;
    bool texturesKeepPixels() const override { return true; }

    Image Capture() const override;
    // The frame as drawn so far: rows from the top, 4 bytes a pixel (R, G, B, A).
    const std::vector<uint8_t>& pixels() const { return _rasterizer.pixels(); }
    Color PixelAt(int x, int y) const override;
    void SavePng(const std::filesystem::path& path) const override;

private:
    SoftwareRasterizer _rasterizer;
};

}  // namespace Brindlewood::Engine

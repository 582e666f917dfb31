/*
 * Passes drawing on to a software rasterizer that owns the frame in memory. Upload prepares a
 * picture's texels inside an OffscreenTexture, and the draw calls unwrap that texture to hand the
 * texels over. Nothing is presented, so the frame can be read back at any moment after drawing.
 */
#include "engine/render/OffscreenRenderBackend.h"

#include <algorithm>

#include "engine/render/Image.h"

namespace Brindlewood::Engine {

namespace {

struct OffscreenTexture final : RenderTexture {
    SoftwareRasterizer::Texture prepared;
};

const SoftwareRasterizer::Texture& Prepared(const RenderTexture& texture) {
    // Renderer hands a back end only the textures it made.
    return static_cast<const OffscreenTexture&>(texture).prepared;
}

}  // namespace

// A zero or negative size becomes 1, so there is at least one pixel to draw into.
OffscreenRenderBackend::OffscreenRenderBackend(int width, int height)
    : _rasterizer(std::max(width, 1), std::max(height, 1)) {}

void OffscreenRenderBackend::BeginFrame(Color clear) {
    // A clip left from the frame before must not limit this one.
    _rasterizer.SetClip(nullptr);
    _rasterizer.Clear(clear);
}

void OffscreenRenderBackend::FillRect(Rect destination, Color color) {
    _rasterizer.FillRect(destination, color);
}

void OffscreenRenderBackend::DrawImage(const RenderTexture& texture, Rect destination, Color tint) {
    _rasterizer.DrawImage(Prepared(texture), destination, tint);
}

void OffscreenRenderBackend::DrawImages(const RenderTexture& texture,
                                        std::span<const ImageQuad> quads) {
    const SoftwareRasterizer::Texture& prepared = Prepared(texture);
    // Drawn in the order given, so later quads blend over earlier ones.
    for (const ImageQuad& q : quads) {
        _rasterizer.DrawImage(prepared, q.destination, q.tint);
    }
}

void OffscreenRenderBackend::SetClip(const Rect* clip) {
    _rasterizer.SetClip(clip);
}

void OffscreenRenderBackend::Upload(const Image& image, std::unique_ptr<RenderTexture>& texture) {
    // A texture from an earlier upload is kept and refilled when the picture has changed.
    if (texture == nullptr) {
        texture = std::make_unique<OffscreenTexture>();
    }
    SoftwareRasterizer::Prepare(image, static_cast<OffscreenTexture&>(*texture).prepared);
}

Image OffscreenRenderBackend::Capture() const {
    // The picture gets its own copy of the frame, so later drawing does not alter it.
    return Image(width(), height(), _rasterizer.pixels(), "frame");
}

Color OffscreenRenderBackend::PixelAt(int x, int y) const {
    // There is no bounds test here; Renderer::PixelAt turns away points outside before calling.
    return Image::ColorOf(&_rasterizer.pixels()[(static_cast<size_t>(y) * width() + x) * 4]);
}

void OffscreenRenderBackend::SavePng(const std::filesystem::path& path) const {
    // Straight from the frame: a copy of it would double the memory for a moment.
    Image::WritePng(path, width(), height(), _rasterizer.pixels());
}

}  // namespace Brindlewood::Engine

/*
 * Stands between callers and a back end: it drops draws that would show nothing, finds or makes
 * the picture's texture, then forwards the call. Each texture sits in a slot inside the Image,
 * marked with its renderer, and _uploaded remembers which pictures have one so that the destructor
 * can take them back. A slot whose version differs from the picture's is uploaded again.
 */
#include "engine/render/Renderer.h"

#include <vector>

#include "engine/render/Image.h"
#include "engine/render/OffscreenRenderBackend.h"

namespace Brindlewood::Engine {

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : _backend(std::move(backend)) {}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    return std::make_unique<Renderer>(std::make_unique<OffscreenRenderBackend>(width, height));
}

Renderer::~Renderer() {
    // Before the back end goes: its textures are freed through it.
    for (const Image* image : _uploaded) {
        // Slots of other renderers in the same picture stay.
        std::erase_if(image->_textures,
                      [this](const Image::TextureSlot& slot) { return slot.renderer == this; });
    }
}

void Renderer::BeginFrame(Color clear) {
    // The size is refreshed first, so that the clear and all drawing after it use the target's
    // current size.
    _backend->RefreshSize();
    _backend->BeginFrame(clear);
}

void Renderer::FillRect(Rect destination, Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    _backend->FillRect(destination, color);
}

void Renderer::DrawImage(const Image& image, Rect destination, Color tint) {
    // Only a size of exactly zero is skipped, since a negative one mirrors the picture.
    if (tint.a <= 0.0f || image.empty() || destination.width == 0.0f ||
        destination.height == 0.0f) {
        return;
    }
    if (const RenderTexture* texture = TextureFor(image)) {
        _backend->DrawImage(*texture, destination, tint);
    }
}

// Unlike DrawImage, this passes the quads on without looking at their tints or sizes.
void Renderer::DrawImages(const Image& image, std::span<const ImageQuad> quads) {
    if (quads.empty() || image.empty()) {
        return;
    }
    if (const RenderTexture* texture = TextureFor(image)) {
        _backend->DrawImages(*texture, quads);
    }
}

Image Renderer::Capture() const {
    return _backend->Capture();
}

Color Renderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) {
        return Color::Clear();
    }
    return _backend->PixelAt(x, y);
}

const RenderTexture* Renderer::TextureFor(const Image& image) {
    for (Image::TextureSlot& slot : image._textures) {
        if (slot.renderer == this) {
            if (slot.version != image.version()) {
                Upload(image, slot);
            }
            // Null when the back end could not hold the picture, and the draw is then skipped.
            return slot.texture.get();
        }
    }
    _uploaded.insert(&image);
    // Version 0 lies below a picture's starting version of 1, so if the upload throws, the slot
    // still counts as stale and the next draw tries again.
    Image::TextureSlot& slot = image._textures.emplace_back(Image::TextureSlot{this, nullptr, 0});
    Upload(image, slot);
    return slot.texture.get();
}

void Renderer::Upload(const Image& image, Image::TextureSlot& slot) {
    _backend->Upload(image, slot.texture);
    // Recorded even when no texture came of it, so a picture that cannot be held is not tried
    // again at every draw, only after it changes.
    slot.version = image.version();
    // The texture has what it needs; a generated picture can make its pixels again for
    // another renderer or a read.
    if (slot.texture != nullptr && _backend->texturesKeepPixels()) {
        image.ReleasePixels();
    }
}

}  // namespace Brindlewood::Engine

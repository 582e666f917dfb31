/*
 * Draws through an SDL renderer, either straight into the window or, when a resolution other than
 * the window's is set, into _frameTarget, which EndFrame scales onto the window. A frame is
 * BeginFrame, then draws and clips, then EndFrame. RefreshSize chooses between the two ways and
 * keeps _width and _height at the size callers draw in. Upload creates or refreshes the textures
 * that the image calls take.
 */
#include "engine/render/GpuRenderBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace Brindlewood::Engine {

namespace {

Uint8 Channel(float v) {
    // Clamping first keeps the result within a byte, so 1.2 gives 255; rounding makes 0.5 come out
    // as 128 rather than 127.
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_FRect ToSdl(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Owns its SDL texture. It must be destroyed before the renderer, because SDL_DestroyRenderer
// frees the textures that are left itself.
struct GpuTexture final : RenderTexture {
    GpuTexture(SDL_Texture* texture_, int width_, int height_)
        : texture(texture_), width(width_), height(height_) {}
    ~GpuTexture() override { SDL_DestroyTexture(texture); }
    GpuTexture(const GpuTexture&) = delete;
    GpuTexture& operator=(const GpuTexture&) = delete;

    SDL_Texture* texture;
    int width;
    int height;
};

SDL_Texture* Sdl(const RenderTexture& texture) {
    // Renderer hands a back end only the textures it made.
    return static_cast<const GpuTexture&>(texture).texture;
}

}  // namespace

GpuRenderBackend::GpuRenderBackend(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    // The index -1 takes the first driver that supports the requested flags.
    _renderer = SDL_CreateRenderer(window, -1, flags);
    if (_renderer == nullptr) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                     "); drawing in software.");
        // The fallback asks for neither vsync nor acceleration, so it can succeed where the first
        // request could not be met.
        _renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (_renderer == nullptr) {
        throw ImageError(std::string("Cannot draw into the window: ") + SDL_GetError());
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0) {
        _name = info.name;
        Log::Info("Drawing with the " + _name + " renderer.");
    }
    // FillRect depends on this mode for translucent colours; SDL's default would overwrite what
    // lies below.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    RefreshSize();
}

GpuRenderBackend::~GpuRenderBackend() {
    if (_frameTarget != nullptr) {
        SDL_DestroyTexture(_frameTarget);
    }
    SDL_DestroyRenderer(_renderer);
}

void GpuRenderBackend::RefreshSize() {
    int outW = 1;
    int outH = 1;
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
    // A resolution of zero, or one equal to the output, needs no extra texture. On a 1920 x 1080
    // output, 1280 x 720 goes through _frameTarget and 1920 x 1080 is drawn directly.
    const bool scaled = _resolutionWidth > 0 && _resolutionHeight > 0 &&
                        (_resolutionWidth != outW || _resolutionHeight != outH);
    if (!scaled) {
        if (_frameTarget != nullptr) {
            SDL_DestroyTexture(_frameTarget);
            _frameTarget = nullptr;
        }
        _width = outW;
        _height = outH;
        return;
    }
    int tw = 0;
    int th = 0;
    if (_frameTarget != nullptr) {
        SDL_QueryTexture(_frameTarget, nullptr, nullptr, &tw, &th);
    }
    // An existing target of the right size is kept, so a change of the window's size alone does
    // not rebuild it.
    if (_frameTarget == nullptr || tw != _resolutionWidth || th != _resolutionHeight) {
        if (_frameTarget != nullptr) {
            SDL_DestroyTexture(_frameTarget);
        }
        _frameTarget =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                              _resolutionWidth, _resolutionHeight);
        if (_frameTarget == nullptr) {
            Log::Warning(std::string("Cannot draw at ") + std::to_string(_resolutionWidth) + " x " +
                         std::to_string(_resolutionHeight) + " (" + SDL_GetError() +
                         "); drawing at the window's size.");
            // Forgetting the resolution keeps later refreshes from repeating the failed attempt
            // until SetResolution is called again. _frameTarget is null here, so BeginFrame draws
            // to the window.
            _resolutionWidth = _resolutionHeight = 0;
            _width = outW;
            _height = outH;
            return;
        }
        SDL_SetTextureScaleMode(_frameTarget, SDL_ScaleModeLinear);
    }
    _width = _resolutionWidth;
    _height = _resolutionHeight;
}

void GpuRenderBackend::SetResolution(int width, int height) {
    // Negative sizes become 0, which means drawing at the window's size.
    _resolutionWidth = std::max(width, 0);
    _resolutionHeight = std::max(height, 0);
    RefreshSize();
}

bool GpuRenderBackend::SetVSync(bool vsync) {
    // SDL's software renderer, for one, cannot wait for the display.
    return SDL_RenderSetVSync(_renderer, vsync ? 1 : 0) == 0 && vsync;
}

int GpuRenderBackend::outputWidth() const {
    // This is the window's real output, which differs from _width while a resolution is in use.
    // The frame's own width is the answer if SDL cannot tell.
    int w = _width;
    SDL_GetRendererOutputSize(_renderer, &w, nullptr);
    return w;
}

int GpuRenderBackend::outputHeight() const {
    int h = _height;
    SDL_GetRendererOutputSize(_renderer, nullptr, &h);
    return h;
}

void GpuRenderBackend::BeginFrame(Color clear) {
    // A null _frameTarget selects the window.
    SDL_SetRenderTarget(_renderer, _frameTarget);
    // A clip left over from the previous frame would otherwise go on cutting off this one's
    // drawing.
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b),
                           Channel(clear.a));
    SDL_RenderClear(_renderer);
}

void GpuRenderBackend::FillRect(Rect destination, Color color) {
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    SDL_FRect r = ToSdl(destination);
    SDL_RenderFillRectF(_renderer, &r);
}

void GpuRenderBackend::DrawImage(const RenderTexture& image, Rect destination, Color tint) {
    SDL_Texture* texture = Sdl(image);
    // SDL keeps the tint in the texture, so it has to be set on each draw or the previous one
    // would show.
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    // A negative width asks for a mirrored picture: x 100 with width -40 becomes x 60 with width
    // 40, flipped. Height works the same way below.
    if (destination.width < 0.0f) {
        destination.x += destination.width;
        destination.width = -destination.width;
        flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_HORIZONTAL);
    }
    if (destination.height < 0.0f) {
        destination.y += destination.height;
        destination.height = -destination.height;
        flip = static_cast<SDL_RendererFlip>(flip | SDL_FLIP_VERTICAL);
    }
    SDL_FRect r = ToSdl(destination);
    if (flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(_renderer, texture, nullptr, &r);
    } else {
        SDL_RenderCopyExF(_renderer, texture, nullptr, &r, 0.0, nullptr, flip);
    }
}

void GpuRenderBackend::DrawImages(const RenderTexture& image, std::span<const ImageQuad> quads) {
    SDL_Texture* texture = Sdl(image);
    // Tints travel in the vertices here and SDL multiplies them by the texture's own, so a tint
    // left by DrawImage has to be reset to white.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // Sized as if every quad were drawn. Skipped quads leave unused entries at the end, which the
    // counts passed to SDL exclude. The buffers are members so that their memory is reused.
    _vertices.resize(quads.size() * 4);
    _indices.resize(quads.size() * 6);
    SDL_Vertex* vertices = _vertices.data();
    int count = 0;
    for (const ImageQuad& q : quads) {
        if (q.tint.a <= 0.0f) {
            continue;
        }
        SDL_Color c{Channel(q.tint.r), Channel(q.tint.g), Channel(q.tint.b), Channel(q.tint.a)};
        const Rect& d = q.destination;
        SDL_Vertex* v = vertices + count * 4;
        // Corners run from the top left through top right and bottom right to bottom left, with
        // texture coordinates from 0 to 1 covering the whole picture.
        v[0] = {{d.x, d.y}, c, {0.0f, 0.0f}};
        v[1] = {{d.x + d.width, d.y}, c, {1.0f, 0.0f}};
        v[2] = {{d.x + d.width, d.y + d.height}, c, {1.0f, 1.0f}};
        v[3] = {{d.x, d.y + d.height}, c, {0.0f, 1.0f}};
        int* i = _indices.data() + count * 6;
        const int base = count * 4;
        // Two triangles share the diagonal from corner 0 to corner 2. For the second quad drawn,
        // base is 4 and the indices are 4, 5, 6 and 4, 6, 7.
        i[0] = base;
        i[1] = base + 1;
        i[2] = base + 2;
        i[3] = base;
        i[4] = base + 2;
        i[5] = base + 3;
        ++count;
    }
    if (count > 0) {
        SDL_RenderGeometry(_renderer, texture, vertices, count * 4, _indices.data(), count * 6);
    }
}

void GpuRenderBackend::SetClip(const Rect* clip) {
    if (clip == nullptr) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    // Rounds outwards to whole pixels so that partly covered edges stay visible: x 10.4 with width
    // 5.2 becomes 10 to 16.
    int x0 = static_cast<int>(std::floor(clip->x));
    int y0 = static_cast<int>(std::floor(clip->y));
    int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
    int y1 = static_cast<int>(std::ceil(clip->y + clip->height));
    // A rectangle turned inside out gets size 0 instead of a negative one.
    SDL_Rect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    SDL_RenderSetClipRect(_renderer, &r);
}

void GpuRenderBackend::EndFrame() {
    if (_frameTarget != nullptr) {
        // The target must go back to the window before the clear and the copy, or both would land
        // in the frame itself. The black clear is what shows as bars.
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        // Keep the frame's shape: a window whose shape changed since the resolution was set
        // (going full screen) gets bars instead of a stretched picture.
        int outW = 1;
        int outH = 1;
        SDL_GetRendererOutputSize(_renderer, &outW, &outH);
        // The smaller ratio makes the whole frame fit. A 1280 x 720 frame in a 1920 x 1200 window
        // has ratios 1.5 and 1.67, so it is shown at 1920 x 1080 with bars of 60 pixels above and
        // below.
        const float scale = std::min(static_cast<float>(outW) / static_cast<float>(_width),
                                     static_cast<float>(outH) / static_cast<float>(_height));
        const float w = static_cast<float>(_width) * scale;
        const float h = static_cast<float>(_height) * scale;
        SDL_FRect shown{(static_cast<float>(outW) - w) * 0.5f,
                        (static_cast<float>(outH) - h) * 0.5f, w, h};
        SDL_RenderCopyF(_renderer, _frameTarget, nullptr, &shown);
    }
    SDL_RenderPresent(_renderer);
}

void GpuRenderBackend::Upload(const Image& image, std::unique_ptr<RenderTexture>& texture) {
    auto* held = static_cast<GpuTexture*>(texture.get());
    // A texture of the same size is kept and only its pixels are replaced.
    if (held == nullptr || held->width != image.width() || held->height != image.height()) {
        // Letting go of the old texture first frees its memory for the new one, and leaves the
        // caller with null if creation fails.
        texture.reset();
        SDL_Texture* made =
            SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              image.width(), image.height());
        if (made == nullptr) {
            Log::Error("Cannot upload the picture \"" + image.name() + "\" (" +
                       std::to_string(image.width()) + " x " + std::to_string(image.height()) +
                       "): " + SDL_GetError());
            return;
        }
        // SDL stores blend and scale modes per texture, so setting them once at creation is
        // enough.
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
        auto fresh = std::make_unique<GpuTexture>(made, image.width(), image.height());
        held = fresh.get();
        texture = std::move(fresh);
    }
    // SDL reads height rows of width * 4 bytes, so the picture's pixels must be in memory at this
    // point.
    SDL_UpdateTexture(held->texture, nullptr, image.pixels().data(), image.width() * 4);
}

Image GpuRenderBackend::Capture() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(_width) * _height * 4);
    // Reads whatever target is current, so call it after the draws and before EndFrame, which
    // switches to the window and presents; what the window's buffer holds after that is undefined.
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             _width * 4) != 0) {
        throw ImageError(std::string("Cannot read the frame back: ") + SDL_GetError());
    }
    return Image(_width, _height, std::move(pixels), "frame");
}

Color GpuRenderBackend::PixelAt(int x, int y) const {
    // Starts at zero, so a read that fails still gives ColorOf defined bytes.
    uint8_t p[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return Image::ColorOf(p);
}

void GpuRenderBackend::SavePng(const std::filesystem::path& path) const {
    Capture().SavePng(path);
}

}  // namespace Brindlewood::Engine

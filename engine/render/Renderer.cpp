#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/SoftwareRasterizer.h"

namespace Brindlewood::Engine {

namespace {

Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_FRect ToSdl(const Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

}  // namespace

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::unique_ptr<Renderer> renderer(new Renderer());
    renderer->_software = std::make_unique<SoftwareRasterizer>(width, height);
    renderer->_width = width;
    renderer->_height = height;
    return renderer;
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(SDL_Window* window, bool vsync) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    renderer->_window = window;
    Uint32 flags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
    if (vsync) {
        flags |= SDL_RENDERER_PRESENTVSYNC;
    }
    renderer->_renderer = SDL_CreateRenderer(window, -1, flags);
    if (renderer->_renderer == nullptr) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                     "); drawing in software.");
        renderer->_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer->_renderer == nullptr) {
        throw ImageError(std::string("Cannot draw into the window: ") + SDL_GetError());
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer->_renderer, &info) == 0) {
        Log::Info(std::string("Drawing with the ") + info.name + " renderer.");
    }
    SDL_SetRenderDrawBlendMode(renderer->_renderer, SDL_BLENDMODE_BLEND);
    renderer->RefreshSize();
    return renderer;
}

Renderer::~Renderer() {
    for (const Image* image : _uploaded) {
        auto& slots = image->_textures;
        for (auto it = slots.begin(); it != slots.end();) {
            if (it->renderer == this) {
                FreeTexture(it->texture);
                it = slots.erase(it);
            } else {
                ++it;
            }
        }
    }
    if (_frameTarget != nullptr) {
        SDL_DestroyTexture(_frameTarget);
    }
    if (_renderer != nullptr) {
        SDL_DestroyRenderer(_renderer);
    }
}

void Renderer::RefreshSize() {
    if (_software) {
        return;
    }
    int outW = 1;
    int outH = 1;
    SDL_GetRendererOutputSize(_renderer, &outW, &outH);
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

void Renderer::SetResolution(int width, int height) {
    _resolutionWidth = std::max(width, 0);
    _resolutionHeight = std::max(height, 0);
    RefreshSize();
}

void Renderer::SetVSync(bool vsync) {
    if (_window != nullptr) {
        SDL_RenderSetVSync(_renderer, vsync ? 1 : 0);
    }
}

int Renderer::outputWidth() const {
    int w = _width;
    if (_window != nullptr) {
        SDL_GetRendererOutputSize(_renderer, &w, nullptr);
    }
    return w;
}

int Renderer::outputHeight() const {
    int h = _height;
    if (_window != nullptr) {
        SDL_GetRendererOutputSize(_renderer, nullptr, &h);
    }
    return h;
}

void Renderer::BeginFrame(Color clear) {
    if (_software) {
        _software->SetClip(nullptr);
        _software->Clear(clear);
        return;
    }
    RefreshSize();
    SDL_SetRenderTarget(_renderer, _frameTarget);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawColor(_renderer, Channel(clear.r), Channel(clear.g), Channel(clear.b),
                           Channel(clear.a));
    SDL_RenderClear(_renderer);
}

void Renderer::FillRect(Rect destination, Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    if (_software) {
        _software->FillRect(destination, color);
        return;
    }
    SDL_SetRenderDrawColor(_renderer, Channel(color.r), Channel(color.g), Channel(color.b),
                           Channel(color.a));
    SDL_FRect r = ToSdl(destination);
    SDL_RenderFillRectF(_renderer, &r);
}

void Renderer::DrawImage(const Image& image, Rect destination, Color tint) {
    if (tint.a <= 0.0f || image.empty() || destination.width == 0.0f ||
        destination.height == 0.0f) {
        return;
    }
    if (_software) {
        _software->DrawImage(SoftwareTextureFor(image), destination, tint);
        return;
    }
    SDL_Texture* texture = TextureFor(image);
    if (texture == nullptr) {
        return;
    }
    SDL_SetTextureColorMod(texture, Channel(tint.r), Channel(tint.g), Channel(tint.b));
    SDL_SetTextureAlphaMod(texture, Channel(tint.a));
    SDL_RendererFlip flip = SDL_FLIP_NONE;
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

void Renderer::DrawImages(const Image& image, std::span<const ImageQuad> quads) {
    if (quads.empty() || image.empty()) {
        return;
    }
    if (_software) {
        const SoftwareRasterizer::Texture& texture = SoftwareTextureFor(image);
        for (const ImageQuad& q : quads) {
            _software->DrawImage(texture, q.destination, q.tint);
        }
        return;
    }
    SDL_Texture* texture = TextureFor(image);
    if (texture == nullptr) {
        return;
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // SDL_Vertex is {x, y, r g b a (bytes), u, v}; build them in a buffer kept between frames.
    static_assert(sizeof(SDL_Vertex) == 5 * sizeof(float));
    _vertices.resize(quads.size() * 4 * 5);
    _indices.resize(quads.size() * 6);
    auto* vertices = reinterpret_cast<SDL_Vertex*>(_vertices.data());
    int count = 0;
    for (const ImageQuad& q : quads) {
        if (q.tint.a <= 0.0f) {
            continue;
        }
        SDL_Color c{Channel(q.tint.r), Channel(q.tint.g), Channel(q.tint.b), Channel(q.tint.a)};
        const Rect& d = q.destination;
        SDL_Vertex* v = vertices + count * 4;
        v[0] = {{d.x, d.y}, c, {0.0f, 0.0f}};
        v[1] = {{d.x + d.width, d.y}, c, {1.0f, 0.0f}};
        v[2] = {{d.x + d.width, d.y + d.height}, c, {1.0f, 1.0f}};
        v[3] = {{d.x, d.y + d.height}, c, {0.0f, 1.0f}};
        int* i = _indices.data() + count * 6;
        const int base = count * 4;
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

void Renderer::SetClip(const Rect* clip) {
    if (_software) {
        _software->SetClip(clip);
        return;
    }
    if (clip == nullptr) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::floor(clip->x));
    int y0 = static_cast<int>(std::floor(clip->y));
    int x1 = static_cast<int>(std::ceil(clip->x + clip->width));
    int y1 = static_cast<int>(std::ceil(clip->y + clip->height));
    SDL_Rect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    SDL_RenderSetClipRect(_renderer, &r);
}

void Renderer::EndFrame() {
    if (_software) {
        return;
    }
    if (_frameTarget != nullptr) {
        SDL_SetRenderTarget(_renderer, nullptr);
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
        // Keep the frame's shape: a window whose shape changed since the resolution was set
        // (going full screen) gets bars instead of a stretched picture.
        int outW = 1;
        int outH = 1;
        SDL_GetRendererOutputSize(_renderer, &outW, &outH);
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

Image Renderer::Capture() const {
    if (_software) {
        return Image(_width, _height, _software->pixels(), "frame");
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(_width) * _height * 4);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                             _width * 4) != 0) {
        throw ImageError(std::string("Cannot read the frame back: ") + SDL_GetError());
    }
    return Image(_width, _height, std::move(pixels), "frame");
}

Color Renderer::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color::Clear();
    }
    if (_software) {
        const uint8_t* p = &_software->pixels()[(static_cast<size_t>(y) * _width + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    uint8_t p[4] = {0, 0, 0, 0};
    SDL_Rect r{x, y, 1, 1};
    SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_RGBA32, p, 4);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Renderer::SavePng(const std::filesystem::path& path) const {
    if (_software) {
        // Straight from the frame: a copy of it would double the memory for a moment.
        Image::WritePng(path, _width, _height, _software->pixels());
        return;
    }
    Capture().SavePng(path);
}

SDL_Texture* Renderer::TextureFor(const Image& image) {
    for (auto& slot : image._textures) {
        if (slot.renderer != this) {
            continue;
        }
        auto* texture = static_cast<SDL_Texture*>(slot.texture);
        if (slot.version != image.version()) {
            int w = 0;
            int h = 0;
            SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
            if (w == image.width() && h == image.height()) {
                SDL_UpdateTexture(texture, nullptr, image.pixels().data(), image.width() * 4);
            } else {
                SDL_DestroyTexture(texture);
                texture =
                    SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      image.width(), image.height());
                if (texture == nullptr) {
                    slot.texture = nullptr;
                    return nullptr;
                }
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
                SDL_UpdateTexture(texture, nullptr, image.pixels().data(), image.width() * 4);
                slot.texture = texture;
            }
            slot.version = image.version();
        }
        return texture;
    }
    SDL_Texture* texture = SDL_CreateTexture(
        _renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width(), image.height());
    if (texture == nullptr) {
        Log::Error("Cannot upload the picture \"" + image.name() + "\" (" +
                   std::to_string(image.width()) + " x " + std::to_string(image.height()) +
                   "): " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    SDL_UpdateTexture(texture, nullptr, image.pixels().data(), image.width() * 4);
    image._textures.push_back({this, texture, image.version()});
    _uploaded.insert(&image);
    return texture;
}

void Renderer::DropTexture(const Image* image, void* texture) {
    FreeTexture(texture);
    _uploaded.erase(image);
}

void Renderer::FreeTexture(void* texture) const {
    if (texture == nullptr) {
        return;
    }
    if (_software) {
        delete static_cast<SoftwareRasterizer::Texture*>(texture);
    } else {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(texture));
    }
}

const SoftwareRasterizer::Texture& Renderer::SoftwareTextureFor(const Image& image) {
    for (auto& slot : image._textures) {
        if (slot.renderer == this) {
            auto* texture = static_cast<SoftwareRasterizer::Texture*>(slot.texture);
            if (slot.version != image.version()) {
                SoftwareRasterizer::Prepare(image, *texture);
                slot.version = image.version();
            }
            return *texture;
        }
    }
    auto texture = std::make_unique<SoftwareRasterizer::Texture>();
    SoftwareRasterizer::Prepare(image, *texture);
    const SoftwareRasterizer::Texture& prepared = *texture;
    image._textures.push_back({this, texture.release(), image.version()});
    _uploaded.insert(&image);
    return prepared;
}

}  // namespace Brindlewood::Engine

/*
 * Draws frames in memory through an OffscreenRenderBackend and copies each finished one to the
 * window's surface. Drawing, uploads and captures are passed on to that frame, so captures show it
 * at its own resolution, not as stretched to the window. RefreshSize keeps the frame at the chosen
 * resolution or, without one, at the window's size. EndFrame then converts the pixels directly
 * when the sizes match and scales them otherwise.
 */
#include "engine/render/WindowRasterBackend.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/OffscreenRenderBackend.h"

namespace Brindlewood::Engine {

WindowRasterBackend::WindowRasterBackend(SDL_Window* window) : _window(window) {
    // Else SDL would keep the surface in an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetWindowSurface(_window) == nullptr) {
        throw ImageError(std::string("The window has no surface to draw in: ") + SDL_GetError());
    }
    // Makes the first frame; the other methods use _frame without a check, so it must exist from
    // here on.
    RefreshSize();
    Log::Info("Drawing with the engine's own rasterizer.");
}

WindowRasterBackend::~WindowRasterBackend() {
    // Only the wrapper is freed here: its pixels belong to _frame, and the window's surface
    // belongs to SDL.
    if (_scaledFrom != nullptr) {
        SDL_FreeSurface(_scaledFrom);
    }
}

int WindowRasterBackend::width() const {
    return _frame->width();
}

int WindowRasterBackend::height() const {
    return _frame->height();
}

void WindowRasterBackend::RefreshSize() {
    // The surface follows the window's size; it is made anew after a resize.
    if (SDL_Surface* surface = SDL_GetWindowSurface(_window)) {
        _outputWidth = std::max(surface->w, 1);
        _outputHeight = std::max(surface->h, 1);
    }
    // Both sides must be positive to count: 540 × 0 draws at the window's size, as 0 × 0 does.
    const bool scaled = _resolutionWidth > 0 && _resolutionHeight > 0;
    const int w = scaled ? _resolutionWidth : _outputWidth;
    const int h = scaled ? _resolutionHeight : _outputHeight;
    // At an unchanged size the frame and its pixels are kept, so calling this repeatedly costs no
    // new buffers.
    if (_frame == nullptr || _frame->width() != w || _frame->height() != h) {
        // The textures stay: they belong to no frame.
        _frame = std::make_unique<OffscreenRenderBackend>(w, h);
        // The wrapper points into the pixels of the frame just replaced; EndFrame makes a new one
        // when it needs it.
        if (_scaledFrom != nullptr) {
            SDL_FreeSurface(_scaledFrom);
            _scaledFrom = nullptr;
        }
    }
}

void WindowRasterBackend::SetResolution(int width, int height) {
    // Negative sizes become 0, which means following the window.
    _resolutionWidth = std::max(width, 0);
    _resolutionHeight = std::max(height, 0);
    RefreshSize();
}

void WindowRasterBackend::BeginFrame(Color clear) {
    _frame->BeginFrame(clear);
}

void WindowRasterBackend::FillRect(Rect destination, Color color) {
    _frame->FillRect(destination, color);
}

void WindowRasterBackend::DrawImage(const RenderTexture& texture, Rect destination, Color tint) {
    _frame->DrawImage(texture, destination, tint);
}

void WindowRasterBackend::DrawImages(const RenderTexture& texture,
                                     std::span<const ImageQuad> quads) {
    _frame->DrawImages(texture, quads);
}

void WindowRasterBackend::SetClip(const Rect* clip) {
    _frame->SetClip(clip);
}

void WindowRasterBackend::EndFrame() {
    SDL_Surface* surface = SDL_GetWindowSurface(_window);
    if (surface == nullptr) {
        return;  // minimised, or between two sizes: the next frame shows
    }
    const int w = _frame->width();
    const int h = _frame->height();
    const void* pixels = _frame->pixels().data();
    // The sizes can also differ without a chosen resolution, when the window was resized after the
    // last RefreshSize; that frame is scaled.
    if (w == surface->w && h == surface->h) {
        if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) {
            return;
        }
        // The window's surface may have another channel order and padded rows, so the pixels are
        // converted using its own format and pitch rather than copied as they are.
        SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, pixels, w * 4, surface->format->format,
                          surface->pixels, surface->pitch);
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
    } else {
        // Made once and reused, as it refers to the frame's pixels without copying them; this
        // relies on their buffer staying in place for the life of the frame.
        if (_scaledFrom == nullptr) {
            _scaledFrom = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), w, h, 32,
                                                             w * 4, SDL_PIXELFORMAT_RGBA32);
            if (_scaledFrom == nullptr) {
                return;
            }
            // A surface with alpha blends by default, which would mix translucent pixels with what
            // the window showed before.
            SDL_SetSurfaceBlendMode(_scaledFrom, SDL_BLENDMODE_NONE);
        }
        // Null rectangles stretch the whole frame over the whole surface, whatever their shapes.
        SDL_BlitScaled(_scaledFrom, nullptr, surface, nullptr);
    }
    SDL_UpdateWindowSurface(_window);
}

void WindowRasterBackend::Upload(const Image& image, std::unique_ptr<RenderTexture>& texture) {
    _frame->Upload(image, texture);
}

Image WindowRasterBackend::Capture() const {
    return _frame->Capture();
}

Color WindowRasterBackend::PixelAt(int x, int y) const {
    return _frame->PixelAt(x, y);
}

void WindowRasterBackend::SavePng(const std::filesystem::path& path) const {
    _frame->SavePng(path);
}

}  // namespace Brindlewood::Engine

#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_set>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/RenderBackend.h"

namespace Brindlewood::Engine {

// Draws pictures into a target through one back end, chosen by whoever makes the renderer: a
// window's graphics card (the window makes that one), a picture in memory (CreateOffscreen),
// or any other RenderBackend. The calls and what they draw are the same whatever the back
// end. It keeps each picture's texture for its back end (uploaded on first use and again
// after the pixels change, freed when the picture or the renderer goes) and skips what would
// draw nothing. Where the back end's textures keep a copy of their own, a generated picture
// lets go of its pixels once uploaded. Coordinates are target pixels, origin top left, y down; see
// RenderBackend for how pictures are tinted, filtered and blended.
class Renderer {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    // Draws into a width × height picture in memory.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // What the drawing goes through (for a log line; draw through the renderer).
    std::string_view backendName() const { return _backend->name(); }

    // The drawing resolution: the target's size, or the resolution set for a window.
    int width() const { return _backend->width(); }
    int height() const { return _backend->height(); }

    // Starts a frame by filling the whole target (following a window's size first).
    void BeginFrame(Color clear);
    // Follows a window's size now, as BeginFrame does, for a caller that needs the frame's
    // size before it starts the frame.
    void UpdateSize() { _backend->RefreshSize(); }
    void FillRect(Rect destination, Color color);
    void DrawImage(const Image& image, Rect destination, Color tint);
    // Many copies of one picture in one call (particles).
    void DrawImages(const Image& image, std::span<const ImageQuad> quads);
    // Limits drawing to a rectangle; nullptr lifts the limit.
    void SetClip(const Rect* clip) { _backend->SetClip(clip); }
    // Ends the frame: a window shows it (scaled from the drawing resolution to the window).
    void EndFrame() { _backend->EndFrame(); }

    // Window renderers: draw frames at width × height and scale them to the window; 0 × 0
    // draws at the window's own size again. Off-screen renderers ignore it.
    void SetResolution(int width, int height) { _backend->SetResolution(width, height); }
    // Window renderers: whether presenting waits for the display's refresh. Returns whether it
    // now does (false where the back end cannot wait for the display).
    bool SetVSync(bool vsync) { return _backend->SetVSync(vsync); }
    // The window's size in pixels when this draws into a window, else the drawing size.
    int outputWidth() const { return _backend->outputWidth(); }
    int outputHeight() const { return _backend->outputHeight(); }

    // What has been drawn so far at the drawing resolution.
    Image Capture() const;
    // Clear outside the drawing resolution.
    Color PixelAt(int x, int y) const;
    // Throws ImageError naming the file when it cannot be written.
    void SavePng(const std::filesystem::path& path) const { _backend->SavePng(path); }

    // Pictures that hold a texture of this renderer.
    size_t uploadedCount() const { return _uploaded.size(); }

private:
    friend class Image;

    // The picture's texture, uploaded when missing or out of date; nullptr when the back end
    // cannot hold it (tried again once its pixels change).
    const RenderTexture* TextureFor(const Image& image);
    void Upload(const Image& image, Image::TextureSlot& slot);
    // A picture is going away with its textures (called by Image).
    void Forget(const Image& image) { _uploaded.erase(&image); }

    std::unique_ptr<RenderBackend> _backend;
    std::unordered_set<const Image*> _uploaded;
};

}  // namespace Brindlewood::Engine

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SoftwareRasterizer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace Brindlewood::Engine {

class Image;

// One picture to draw: where (target pixels) and with what tint.
struct ImageQuad {
    Rect destination;
    Color tint;
};

// Draws pictures into a target: a window or a picture in memory. The same calls draw into
// both: a window through SDL's renderer (on the graphics card where there is one), a picture
// in memory through the engine's own rasterizer, which samples and blends as the graphics
// card does and needs no display and no video init. Coordinates are target pixels, origin
// top left, y down. Pictures are tinted (colour × tint, alpha × tint alpha), filtered
// bilinearly when scaled, and blended over what is there.
class Renderer {
public:
    // Draws into a width × height picture in memory.
    static std::unique_ptr<Renderer> CreateOffscreen(int width, int height);
    // Draws into a window (the window back end makes this).
    static std::unique_ptr<Renderer> CreateForWindow(SDL_Window* window, bool vsync);

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // The drawing resolution: the target's size, or the resolution set for a window.
    int width() const { return _width; }
    int height() const { return _height; }
    bool isOffscreen() const { return _software != nullptr; }

    // Starts a frame by filling the whole target (following a window's size first).
    void BeginFrame(Color clear);
    // Follows a window's size now, as BeginFrame does, for a caller that needs the frame's
    // size before it starts the frame.
    void UpdateSize() { RefreshSize(); }
    void FillRect(Rect destination, Color color);
    void DrawImage(const Image& image, Rect destination, Color tint);
    // Many copies of one picture in one call (particles).
    void DrawImages(const Image& image, std::span<const ImageQuad> quads);
    // Limits drawing to a rectangle; nullptr lifts the limit.
    void SetClip(const Rect* clip);
    // Ends the frame: a window shows it (scaled from the drawing resolution to the window).
    void EndFrame();

    // Window renderers: draw frames at width × height and scale them to the window; 0 × 0
    // draws at the window's own size again. Off-screen renderers ignore it.
    void SetResolution(int width, int height);
    // Window renderers: whether presenting waits for the display's refresh.
    void SetVSync(bool vsync);
    // The window's size in pixels when this draws into a window, else the drawing size.
    int outputWidth() const;
    int outputHeight() const;

    // What has been drawn so far at the drawing resolution.
    Image Capture() const;
    Color PixelAt(int x, int y) const;
    // Throws ImageError naming the file when it cannot be written.
    void SavePng(const std::filesystem::path& path) const;

    // An image is going away: its texture for this renderer goes too (called by Image).
    void DropTexture(const Image* image, void* texture);

private:
    Renderer() = default;
    SDL_Texture* TextureFor(const Image& image);
    // The off-screen counterpart of a texture.
    const SoftwareRasterizer::Texture& SoftwareTextureFor(const Image& image);
    void FreeTexture(void* texture) const;
    void RefreshSize();

    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SoftwareRasterizer> _software;  // off-screen target
    SDL_Window* _window = nullptr;                  // window target (not owned)
    SDL_Texture* _frameTarget = nullptr;            // drawing resolution below the window's
    int _width = 0;
    int _height = 0;
    int _resolutionWidth = 0;
    int _resolutionHeight = 0;
    std::unordered_set<const Image*> _uploaded;
    std::vector<float> _vertices;
    std::vector<int> _indices;
};

}  // namespace Brindlewood::Engine

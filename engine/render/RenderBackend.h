#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string_view>

#include "engine/core/Math.h"

namespace Brindlewood::Engine {

class Image;

// One picture to draw: where (target pixels) and with what tint.
struct ImageQuad {
    Rect destination;
    Color tint;
};

// A picture as one back end holds it (a texture on the graphics card, prepared texels in
// memory). Each back end makes its own kind and takes back only its own.
class RenderTexture {
public:
    virtual ~RenderTexture() = default;
};

// Where the drawing goes: a window's graphics card, a picture in memory, a page. Renderer
// keeps the pictures' textures and skips what would draw nothing; a back end only draws.
// Coordinates are target pixels, origin top left, y down. Pictures are tinted (colour × tint,
// alpha × tint alpha), filtered bilinearly when scaled, and blended over what is there; a
// negative width or height mirrors a picture. A back end's textures all go before it does.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual std::string_view name() const = 0;

    // The drawing resolution as of the last RefreshSize.
    virtual int width() const = 0;
    virtual int height() const = 0;
    // Follows the target's size now (a window may have been resized).
    virtual void RefreshSize() = 0;
    // Draw frames at width × height and scale them to the target; 0 × 0 draws at the target's
    // own size. Targets of a fixed size ignore it.
    virtual void SetResolution(int width, int height) = 0;
    // Whether presenting waits for the display's refresh. Returns whether it now does: false
    // where nothing is presented, or where the target cannot wait for the display (the frame
    // loop paces such frames itself).
    virtual bool SetVSync(bool vsync) = 0;
    // The target's own size in pixels (a window's, before scaling).
    virtual int outputWidth() const = 0;
    virtual int outputHeight() const = 0;

    // Fills the whole frame with `clear`, with no clip.
    virtual void BeginFrame(Color clear) = 0;
    virtual void FillRect(Rect destination, Color color) = 0;
    virtual void DrawImage(const RenderTexture& texture, Rect destination, Color tint) = 0;
    virtual void DrawImages(const RenderTexture& texture, std::span<const ImageQuad> quads) = 0;
    // Limits drawing to a rectangle; nullptr lifts the limit.
    virtual void SetClip(const Rect* clip) = 0;
    // Shows the frame where there is something to show it on.
    virtual void EndFrame() = 0;

    // Makes `texture` hold the picture's pixels: writes them into the one it has when it can,
    // else makes a new one. Leaves it empty (having said why in the log) when the picture
    // cannot be held.
    virtual void Upload(const Image& image, std::unique_ptr<RenderTexture>& texture) = 0;
    // Whether a texture keeps the pixels it was given in a copy of its own, so that a generated
    // picture may let go of its pixels once uploaded.
    virtual bool texturesKeepPixels() const = 0;

    // What has been drawn so far at the drawing resolution. Throws ImageError when it cannot
    // be read back.
    virtual Image Capture() const = 0;
    // (x, y) lies inside the drawing resolution.
    virtual Color PixelAt(int x, int y) const = 0;
    // Throws ImageError naming the file when it cannot be written.
    virtual void SavePng(const std::filesystem::path& path) const = 0;
};

}  // namespace Brindlewood::Engine

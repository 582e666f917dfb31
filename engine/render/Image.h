#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Brindlewood::Engine {

class RenderTexture;
class Renderer;
class Resources;

// A picture that can not be read or made: the message names the file and the reason.
class ImageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A drawable picture: RGBA pixels, 8 bits a channel, straight (not premultiplied) alpha, rows
// from the top. Sprites, interface images and particles refer to one; it is drawn stretched
// to the rectangle it is given and tinted by a colour. Generated shapes are white with
// anti-aliased alpha, so any tint gives them their colour.
//
// A generated picture (a shape, a frame of a scenery's flip-book) is described by its size and
// a maker, and its pixels are made the first time something needs them: a draw, pixels(),
// PixelAt, saving. One that is never drawn costs its description only. A renderer whose back
// end keeps its own copy lets the pixels go once it has uploaded them; they are made again, the
// same, when next needed. Pictures from files and from SetPixels hold their pixels as given.
//
// A renderer uploads the pixels to a texture of its back end the first time it draws the
// picture and again after they change. The picture owns those textures: one that goes frees
// its texture in every renderer still there, a renderer that goes first takes its own back.
//
// Not thread-safe, reading included (reading may make the pixels): use a picture on one thread,
// the one that draws.
class Image {
public:
    // Makes width × height × 4 bytes of RGBA pixels, the same every time it is called.
    using Maker = std::function<std::vector<uint8_t>()>;

    Image();
    Image(int width, int height, std::vector<uint8_t> rgba, std::string name = {});
    // A generated picture: `make` runs the first time the pixels are needed (width and height
    // at least 1; a maker that gives another number of bytes is an ImageError then).
    Image(int width, int height, Maker make, std::string name = {});
    // A generated picture whose pixels are at hand already; `remake` makes them again after
    // they have been let go of.
    Image(int width, int height, std::vector<uint8_t> rgba, Maker remake, std::string name);
    Image(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(const Image& other);
    Image& operator=(Image&& other) noexcept;
    ~Image();

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    // Makes a generated picture's pixels when they are not held. The reference holds until the
    // picture is changed, drawn or let go of.
    const std::vector<uint8_t>& pixels() const;
    Color PixelAt(int x, int y) const;
    // The colour of the 4 bytes (R, G, B, A) at `rgba`.
    static Color ColorOf(const uint8_t* rgba);
    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Replaces the pixels (rgba.size() must be width × height × 4); the picture is no longer
    // generated.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);

    // Whether the picture is made by a maker when needed.
    bool isGenerated() const { return static_cast<bool>(_maker); }
    // Whether the pixels are in memory now (always, for a picture that is not generated).
    bool holdsPixels() const { return !_maker || _made; }
    // A generated picture lets go of its pixels, to be made again when next needed; others
    // keep theirs.
    void ReleasePixels() const;
    // How many times the maker has run.
    int timesMade() const { return _timesMade; }
    // Changes with every SetPixels; renderers upload again when it moves.
    uint32_t version() const { return _version; }
    // Unique for the life of the process.
    uint64_t id() const { return _id; }

    // A PNG (or any format SDL_image reads) from the resources. Throws ResourceError for a
    // missing or refused path, ImageError for a file that is not a picture.
    static Image Load(const Resources& resources, std::string_view path);
    // Writes the picture as PNG. Throws ImageError naming the file when it cannot.
    void SavePng(const std::filesystem::path& path) const;
    // The same for width × height RGBA pixels held elsewhere (no copy is made).
    static void WritePng(const std::filesystem::path& path, int width, int height,
                         const std::vector<uint8_t>& rgba);

    // White shapes of `size` × `size` pixels with anti-aliased edges.
    static Image Disc(int size);
    // thickness: the ring's width as a part of the size (0..0.5).
    static Image Ring(int size, float thickness);
    // cornerRadius: the radius of the corners as a part of the size (0..0.5).
    static Image RoundedSquare(int size, float cornerRadius);
    static Image RoundedSquareOutline(int size, float cornerRadius, float thickness);
    // A plain white square (for solid rectangles).
    static Image Solid(int size = 4);

private:
    friend class Renderer;

    struct TextureSlot {
        Renderer* renderer = nullptr;
        std::unique_ptr<RenderTexture> texture;  // empty when the back end cannot hold it
        uint32_t version = 0;
    };

    void ForgetTextures();
    // Leaves an empty picture (what a move leaves behind).
    void Clear();
    void Make() const;

    uint64_t _id;
    int _width = 0;
    int _height = 0;
    // For a generated picture, a cache of what `_maker` makes.
    mutable std::vector<uint8_t> _pixels;
    Maker _maker;
    mutable bool _made = false;
    mutable int _timesMade = 0;
    std::string _name;
    uint32_t _version = 1;
    mutable std::vector<TextureSlot> _textures;
};

}  // namespace Brindlewood::Engine

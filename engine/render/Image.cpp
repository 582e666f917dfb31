/*
 * Holds pictures as RGBA bytes that are either given or made on demand by a maker, and also
 * generates shapes, reads picture files and writes PNGs. Reads go through pixels(), which runs the
 * maker when nothing is held; ReleasePixels drops the bytes again and a later read remakes them.
 * Changing an existing picture's contents raises _version, which tells renderers that their
 * textures are stale. Textures belong to the object and not to its contents, so copies and moves
 * never carry them along.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

namespace Brindlewood::Engine {

namespace {

uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}

// Rounds to the nearest step instead of cutting off: 0.5 becomes 127.5 and then 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// A white picture whose alpha is the coverage of the shape whose signed distance (in pixels,
// negative inside) `distance` gives for a point, made when first needed. The shapes are
// symmetric about both centre lines (the distances depend on |x| and |y| only), so one quarter
// is worked out and mirrored into the other three.
template <class Distance>
Image Rasterise(int size, Distance distance) {
    // The shape functions below apply the same minimum of 2 when they work out their radii, so
    // grid and distance agree.
    size = std::max(size, 2);
    // Captured by value, because the maker runs after this call has returned.
    return Image(size, size, [size, distance] {
        std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 255);
        const float half = static_cast<float>(size) * 0.5f;
        // Rounded up so that an odd size includes its middle row and column: size 5 gives 3, and x
        // = 2 mirrors onto itself (5 - 1 - 2).
        const int quarter = (size + 1) / 2;
        auto alpha = [&](int x, int y) -> uint8_t& {
            return rgba[(static_cast<size_t>(y) * size + x) * 4 + 3];
        };
        for (int y = 0; y < quarter; ++y) {
            for (int x = 0; x < quarter; ++x) {
                // Pixel centres, relative to the picture's centre.
                const float px = static_cast<float>(x) + 0.5f - half;
                const float py = static_cast<float>(y) + 0.5f - half;
                // Turns distance into a fade one pixel wide across the edge: -0.5 or deeper inside
                // gives 255, exactly on the edge 128, 0.5 or more outside 0.
                const uint8_t a = ToByte(Clamp01(0.5f - distance(px, py)));
                alpha(x, y) = a;
                alpha(size - 1 - x, y) = a;
                alpha(x, size - 1 - y) = a;
                alpha(size - 1 - x, size - 1 - y) = a;
            }
        }
        return rgba;
    });
}

// Throws unless `bytes` make width × height RGBA pixels.
void CheckSize(const std::string& name, size_t bytes, int width, int height) {
    // The signs are tested before the casts, since a negative int would turn into a huge size_t. A
    // size of 0 x 0 with no bytes passes.
    if (width >= 0 && height >= 0 &&
        bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return;
    }
    std::string message = "Image \"";
    message += name;
    message += "\": ";
    message += std::to_string(bytes);
    message += " bytes do not make ";
    message += std::to_string(width);
    message += " x ";
    message += std::to_string(height);
    message += " RGBA pixels.";
    throw ImageError(message);
}

// Measures from an inner box shrunk by the radius, then takes the radius off again, which rounds
// the corners. With halfSide 10 and radius 3, the point (10, 0) has qx = 3 and qy = -7 and gives 3
// + 0 - 3 = 0, on the edge; the centre gives 0 - 7 - 3 = -10. The radius must not exceed halfSide,
// which callers ensure with std::min.
float RoundedBoxDistance(float px, float py, float halfSide, float radius) {
    float qx = std::fabs(px) - (halfSide - radius);
    float qy = std::fabs(py) - (halfSide - radius);
    float ox = std::max(qx, 0.0f);
    float oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

Image::Image() : _id(NextId()) {}

Image::Image(int width, int height, std::vector<uint8_t> rgba, std::string name)
    : _id(NextId()), _name(std::move(name)) {
    SetPixels(width, height, std::move(rgba));
}

Image::Image(int width, int height, Maker make, std::string name)
    : _id(NextId()),
      _width(width),
      _height(height),
      _maker(std::move(make)),
      _name(std::move(name)) {
    // Tests the member, since the parameter `make` has already been moved from.
    if (width < 1 || height < 1 || !_maker) {
        std::string message = "Image \"";
        message += _name;
        message += "\": a generated picture needs a maker and a size of at least 1 x 1, not ";
        message += std::to_string(width);
        message += " x ";
        message += std::to_string(height);
        message += ".";
        throw ImageError(message);
    }
}

// The delegated constructor refuses sizes below 1 and an empty `remake`. Marking the given pixels
// as made keeps the maker from running until they have been released and are needed again.
Image::Image(int width, int height, std::vector<uint8_t> rgba, Maker remake, std::string name)
    : Image(width, height, std::move(remake), std::move(name)) {
    CheckSize(_name, rgba.size(), width, height);
    _pixels = std::move(rgba);
    _made = true;
}

Image::Image(const Image& other)
    : _id(NextId()),
      _width(other._width),
      _height(other._height),
      _pixels(other._pixels),
      _maker(other._maker),
      _made(other._made),
      _name(other._name) {}

// Renderers remember an uploaded picture by its address, so the source gives up its textures here
// and the new object starts with none.
Image::Image(Image&& other) noexcept
    : _id(NextId()),
      _width(other._width),
      _height(other._height),
      _pixels(std::move(other._pixels)),
      _maker(std::move(other._maker)),
      _made(other._made),
      _timesMade(other._timesMade),
      _name(std::move(other._name)) {
    other.ForgetTextures();
    other.Clear();
}

// The id and the textures of this picture stay; the raised version makes the next draw upload the
// new pixels.
Image& Image::operator=(const Image& other) {
    if (this != &other) {
        _width = other._width;
        _height = other._height;
        _pixels = other._pixels;
        _maker = other._maker;
        _made = other._made;
        _name = other._name;
        ++_version;
    }
    return *this;
}

Image& Image::operator=(Image&& other) noexcept {
    // Without this test a move onto itself would end in Clear and lose the picture.
    if (this != &other) {
        _width = other._width;
        _height = other._height;
        _pixels = std::move(other._pixels);
        _maker = std::move(other._maker);
        _made = other._made;
        _name = std::move(other._name);
        ++_version;
        other.ForgetTextures();
        other.Clear();
    }
    return *this;
}

Image::~Image() {
    ForgetTextures();
}

void Image::ForgetTextures() {
    std::vector<TextureSlot> slots;
    // Emptied before the renderers are told, so the picture lists no textures while Forget runs.
    slots.swap(_textures);
    for (const TextureSlot& slot : slots) {
        slot.renderer->Forget(*this);
    }
    // The textures go with `slots`, while their renderers are still there.
}

void Image::Clear() {
    _width = _height = 0;
    _pixels.clear();
    // With no maker, holdsPixels() is true and pixels() returns the empty vector instead of
    // calling a null function.
    _maker = nullptr;
    _made = false;
    ++_version;
}

// The bytes are checked before they are stored, so a maker that throws or gives the wrong number
// leaves the picture unmade and the next read tries again.
void Image::Make() const {
    std::vector<uint8_t> rgba = _maker();
    CheckSize(_name, rgba.size(), _width, _height);
    _pixels = std::move(rgba);
    _made = true;
    ++_timesMade;
}

const std::vector<uint8_t>& Image::pixels() const {
    if (!holdsPixels()) {
        Make();
    }
    return _pixels;
}

void Image::ReleasePixels() const {
    if (_maker && _made) {
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<uint8_t>().swap(_pixels);
        _made = false;
    }
}

Color Image::PixelAt(int x, int y) const {
    // Tested before pixels() is called, so a point outside never sets the maker running.
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color::Clear();
    }
    return ColorOf(&pixels()[(static_cast<size_t>(y) * _width + x) * 4]);
}

Color Image::ColorOf(const uint8_t* rgba) {
    return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
}

void Image::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // Comes first so that a wrong size throws with the old picture still whole.
    CheckSize(_name, rgba.size(), width, height);
    _width = width;
    _height = height;
    _pixels = std::move(rgba);
    _maker = nullptr;
    _made = false;
    ++_version;
}

Image Image::Load(const Resources& resources, std::string_view path) {
    std::vector<uint8_t> bytes = resources.LoadBytes(path);
    // SDL reads straight from `bytes` without copying, so the vector must outlive the decoding.
    // The 1 passed to IMG_Load_RW makes it close `rw`, whether it succeeds or not.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    if (loaded == nullptr) {
        throw ImageError("Image \"" + std::string(path) +
                         "\" could not be read: " + IMG_GetError());
    }
    // RGBA32 means the byte order R, G, B, A on any processor, which is the order kept in _pixels.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        throw ImageError("Image \"" + std::string(path) +
                         "\" could not be converted: " + SDL_GetError());
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because the pitch may be wider than w * 4 when SDL pads its rows.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        std::copy(row, row + rgba->w * 4, pixels.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
    }
    Image image(rgba->w, rgba->h, std::move(pixels), std::string(path));
    SDL_FreeSurface(rgba);
    return image;
}

void Image::SavePng(const std::filesystem::path& path) const {
    WritePng(path, _width, _height, pixels());
}

void Image::WritePng(const std::filesystem::path& path, int width, int height,
                     const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        throw ImageError("Cannot save an empty picture to " + path.string() + ".");
    }
    // The surface borrows the caller's pixels: the cast is there because SDL takes a non-const
    // pointer, and freeing the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        throw ImageError("Cannot save " + path.string() + ": " + SDL_GetError());
    }
    int result = IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
    if (result != 0) {
        throw ImageError("Cannot save " + path.string() + ": " + IMG_GetError());
    }
}

Image Image::Disc(int size) {
    // Half a pixel is held back so that the fade fits inside the picture: size 64 gives radius
    // 31.5, and alpha reaches 0 at 32, the border.
    const float radius = static_cast<float>(std::max(size, 2)) * 0.5f - 0.5f;
    return Rasterise(size,
                     [radius](float x, float y) { return std::sqrt(x * x + y * y) - radius; });
}

Image Image::Ring(int size, float thickness) {
    const float s = static_cast<float>(std::max(size, 2));
    const float width = Clamp(thickness, 0.01f, 0.5f) * s;
    // The middle line of the band. Size 64 with thickness 0.25 gives width 16 and mid 23.5, so the
    // ring runs from 15.5 to 31.5.
    const float mid = s * 0.5f - 0.5f - width * 0.5f;
    return Rasterise(size, [mid, width](float x, float y) {
        return std::fabs(std::sqrt(x * x + y * y) - mid) - width * 0.5f;
    });
}

Image Image::RoundedSquare(int size, float cornerRadius) {
    const float s = static_cast<float>(std::max(size, 2));
    const float half = s * 0.5f - 0.5f;
    const float radius = Clamp(cornerRadius, 0.0f, 0.5f) * s;
    return Rasterise(size, [half, radius](float x, float y) {
        // A cornerRadius of 0.5 at size 64 asks for 32 but is held to 31.5, which leaves no
        // straight sides and gives the same shape as Disc.
        return RoundedBoxDistance(x, y, half, std::min(radius, half));
    });
}

Image Image::RoundedSquareOutline(int size, float cornerRadius, float thickness) {
    const float s = static_cast<float>(std::max(size, 2));
    const float width = Clamp(thickness, 0.005f, 0.5f) * s;
    // The band is centred on this box: size 64 with thickness 0.125 gives width 8 and half 27.5,
    // so the sides run from 23.5 to 31.5. The corner radius is that of the middle line, so the
    // outer corner is rounder by half the width.
    const float half = s * 0.5f - 0.5f - width * 0.5f;
    const float radius = Clamp(cornerRadius, 0.0f, 0.5f) * s;
    return Rasterise(size, [half, radius, width](float x, float y) {
        return std::fabs(RoundedBoxDistance(x, y, half, std::min(radius, half))) - width * 0.5f;
    });
}

Image Image::Solid(int size) {
    // One pixel is enough here, as there is no edge to smooth.
    size = std::max(size, 1);
    return Image(size, size, [size] {
        return std::vector<uint8_t>(static_cast<size_t>(size) * size * 4, 255);
    });
}

}  // namespace Brindlewood::Engine

#include "engine/render/Shapes.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/render/Image.h"

namespace Brindlewood::Engine {

namespace {

enum Kind : int { Disc, Ring, RoundedSquare, RoundedSquareOutline, Solid, Particle };

// Pixels a side of the squares and rings: a tile is drawn about 280 canvas pixels wide and the
// grid behind the tiles about 930, and with one pixel of soft edge either way the stretch does
// not show; each is a quarter of the memory (and of the making) of 512.
constexpr int kSize = 256;

// Parameters are kept to a thousandth so that near-equal floats share one picture.
int Milli(float v) {
    return static_cast<int>(std::lround(v * 1000.0f));
}

}  // namespace

Shapes::Shapes() = default;
Shapes::~Shapes() = default;

template <class Make>
const Image& Shapes::Cached(Key key, Make make) {
    auto it = _shapes.find(key);
    if (it == _shapes.end()) {
        it = _shapes.emplace(key, std::make_unique<Image>(make())).first;
    }
    return *it->second;
}

const Image& Shapes::Disc() {
    return Cached({Kind::Disc, 0, 0}, [] { return Image::Disc(256); });
}

const Image& Shapes::Ring(float thickness) {
    return Cached({Kind::Ring, Milli(thickness), 0}, [=] { return Image::Ring(kSize, thickness); });
}

const Image& Shapes::RoundedSquare(float cornerRadius) {
    return Cached({Kind::RoundedSquare, Milli(cornerRadius), 0},
                  [=] { return Image::RoundedSquare(kSize, cornerRadius); });
}

const Image& Shapes::RoundedSquareOutline(float cornerRadius, float thickness) {
    return Cached({Kind::RoundedSquareOutline, Milli(cornerRadius), Milli(thickness)},
                  [=] { return Image::RoundedSquareOutline(kSize, cornerRadius, thickness); });
}

const Image& Shapes::Picture(std::string_view name, int width, int height, Image::Maker make) {
    auto it = _pictures.find(name);
    if (it == _pictures.end()) {
        auto picture = std::make_unique<Image>(width, height, std::move(make), std::string(name));
        it = _pictures.emplace(std::string(name), std::move(picture)).first;
    } else if (it->second->width() != width || it->second->height() != height) {
        throw ImageError(fmt::format("The picture \"{}\" is {} x {}; it cannot also be {} x {}.",
                                     name, it->second->width(), it->second->height(), width,
                                     height));
    }
    return *it->second;
}

int Shapes::makes() const {
    int count = 0;
    for (const auto& [key, image] : _shapes) {
        count += image->timesMade();
    }
    for (const auto& [name, image] : _pictures) {
        count += image->timesMade();
    }
    return count;
}

const Image* Shapes::FindPicture(std::string_view name) const {
    auto it = _pictures.find(name);
    return it == _pictures.end() ? nullptr : it->second.get();
}

const Image& Shapes::Solid() {
    return Cached({Kind::Solid, 0, 0}, [] { return Image::Solid(4); });
}

const Image& Shapes::Particle() {
    return Cached({Kind::Particle, 0, 0}, [] { return Image::Disc(32); });
}

}  // namespace Brindlewood::Engine

#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Image.h"

namespace Brindlewood::Engine {

namespace {

// x / 255, rounded, for x up to 255 × 255.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Byte(float v) {
    return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f));
}

// A tint channel as 0..256.
inline uint32_t Weight(float v) {
    return static_cast<uint32_t>(std::lround(Clamp01(v) * 256.0f));
}

inline void BlendPremultiplied(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    const uint32_t inverse = 255 - a;
    d[0] = static_cast<uint8_t>(std::min<uint32_t>(r + Div255(d[0] * inverse), 255));
    d[1] = static_cast<uint8_t>(std::min<uint32_t>(g + Div255(d[1] * inverse), 255));
    d[2] = static_cast<uint8_t>(std::min<uint32_t>(b + Div255(d[2] * inverse), 255));
    d[3] = static_cast<uint8_t>(std::min<uint32_t>(a + Div255(d[3] * inverse), 255));
}

// The two texels to blend along one axis for a 16.16 coordinate, and the weight (0..256) of
// the second one. Outside the picture the edge texel is repeated.
inline void Taps(int64_t coordinate, int size, int& first, int& second, uint32_t& weight) {
    const int64_t whole = coordinate >> 16;
    weight = static_cast<uint32_t>((coordinate >> 8) & 0xFF);
    if (whole < 0) {
        first = second = 0;
    } else if (whole >= size - 1) {
        first = second = size - 1;
    } else {
        first = static_cast<int>(whole);
        second = first + 1;
    }
}

}  // namespace

SoftwareRasterizer::SoftwareRasterizer(int width, int height)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _clip{0, 0, _width, _height},
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0) {}

void SoftwareRasterizer::Clear(Color color) {
    const uint8_t p[4] = {static_cast<uint8_t>(Byte(color.r)), static_cast<uint8_t>(Byte(color.g)),
                          static_cast<uint8_t>(Byte(color.b)), static_cast<uint8_t>(Byte(color.a))};
    uint32_t value = 0;
    std::memcpy(&value, p, 4);
    uint32_t* out = reinterpret_cast<uint32_t*>(_pixels.data());
    std::fill(out, out + static_cast<size_t>(_width) * static_cast<size_t>(_height), value);
}

void SoftwareRasterizer::SetClip(const Rect* clip) {
    if (clip == nullptr) {
        _clip = {0, 0, _width, _height};
        return;
    }
    _clip = {std::clamp(static_cast<int>(std::floor(clip->x)), 0, _width),
             std::clamp(static_cast<int>(std::floor(clip->y)), 0, _height),
             std::clamp(static_cast<int>(std::ceil(clip->x + clip->width)), 0, _width),
             std::clamp(static_cast<int>(std::ceil(clip->y + clip->height)), 0, _height)};
}

bool SoftwareRasterizer::Cover(const Rect& r, Span& out) const {
    // Pixel p is inside when its centre p + 0.5 lies in [start, end).
    auto first = [](float start) { return static_cast<int>(std::ceil(start - 0.5f)); };
    out.x0 = std::max(first(r.x), _clip.x0);
    out.y0 = std::max(first(r.y), _clip.y0);
    out.x1 = std::min(first(r.x + r.width), _clip.x1);
    out.y1 = std::min(first(r.y + r.height), _clip.y1);
    return out.x0 < out.x1 && out.y0 < out.y1;
}

void SoftwareRasterizer::FillRect(Rect destination, Color color) {
    Span s;
    if (color.a <= 0.0f || !Cover(destination, s)) {
        return;
    }
    const uint32_t a = Byte(color.a);
    const uint32_t r = Byte(color.r * color.a);
    const uint32_t g = Byte(color.g * color.a);
    const uint32_t b = Byte(color.b * color.a);
    for (int y = s.y0; y < s.y1; ++y) {
        uint8_t* d = &_pixels[(static_cast<size_t>(y) * _width + s.x0) * 4];
        if (a == 255) {
            const uint8_t p[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                  static_cast<uint8_t>(b), 255};
            for (int x = s.x0; x < s.x1; ++x, d += 4) {
                std::memcpy(d, p, 4);
            }
        } else {
            for (int x = s.x0; x < s.x1; ++x, d += 4) {
                BlendPremultiplied(d, r, g, b, a);
            }
        }
    }
}

void SoftwareRasterizer::Premultiply(const Image& image, std::vector<uint32_t>& out) {
    const std::vector<uint8_t>& in = image.pixels();
    out.resize(in.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = &in[i * 4];
        const uint32_t a = p[3];
        const uint8_t premultiplied[4] = {
            static_cast<uint8_t>(Div255(p[0] * a)), static_cast<uint8_t>(Div255(p[1] * a)),
            static_cast<uint8_t>(Div255(p[2] * a)), static_cast<uint8_t>(a)};
        std::memcpy(&out[i], premultiplied, 4);
    }
}

void SoftwareRasterizer::DrawImage(const uint32_t* texels, int tw, int th, Rect destination,
                                   Color tint) {
    if (texels == nullptr || tw <= 0 || th <= 0 || tint.a <= 0.0f || destination.width == 0.0f ||
        destination.height == 0.0f) {
        return;
    }
    const bool mirrorX = destination.width < 0.0f;
    const bool mirrorY = destination.height < 0.0f;
    if (mirrorX) {
        destination.x += destination.width;
        destination.width = -destination.width;
    }
    if (mirrorY) {
        destination.y += destination.height;
        destination.height = -destination.height;
    }
    Span s;
    if (!Cover(destination, s)) {
        return;
    }

    // Texture coordinates of pixel centres, 16.16 fixed point: u = (p + 0.5 - x) * tw / w - 0.5,
    // counted from the far edge when mirrored.
    const double stepU = static_cast<double>(tw) / destination.width;
    const double stepV = static_cast<double>(th) / destination.height;
    auto start = [](double pixel, double edge, double step, bool mirror, double far) {
        const double along = mirror ? far - (pixel + 0.5) : (pixel + 0.5) - edge;
        return static_cast<int64_t>(std::llround((along * step - 0.5) * 65536.0));
    };
    const int64_t u0 =
        start(s.x0, destination.x, stepU, mirrorX, destination.x + destination.width);
    const int64_t v0 =
        start(s.y0, destination.y, stepV, mirrorY, destination.y + destination.height);
    const int64_t du = std::llround(stepU * 65536.0) * (mirrorX ? -1 : 1);
    const int64_t dv = std::llround(stepV * 65536.0) * (mirrorY ? -1 : 1);

    _columns.resize(static_cast<size_t>(s.x1 - s.x0));
    for (int x = s.x0; x < s.x1; ++x) {
        Tap& tap = _columns[static_cast<size_t>(x - s.x0)];
        Taps(u0 + du * (x - s.x0), tw, tap.first, tap.second, tap.weight);
    }

    // The tint on premultiplied colour: rgb × tint.rgb × tint.a, alpha × tint.a (0..256 each).
    const uint32_t ta = Weight(tint.a);
    const uint32_t tr = (Weight(tint.r) * ta + 128) >> 8;
    const uint32_t tg = (Weight(tint.g) * ta + 128) >> 8;
    const uint32_t tb = (Weight(tint.b) * ta + 128) >> 8;

    constexpr uint32_t kLanes = 0x00FF00FFu;
    constexpr uint32_t kRounding = 0x00800080u;  // one half in each lane
    for (int y = s.y0; y < s.y1; ++y) {
        int ty0 = 0;
        int ty1 = 0;
        uint32_t fy = 0;
        Taps(v0 + dv * (y - s.y0), th, ty0, ty1, fy);
        const uint32_t* row0 = texels + static_cast<size_t>(ty0) * tw;
        const uint32_t* row1 = texels + static_cast<size_t>(ty1) * tw;
        uint8_t* d = &_pixels[(static_cast<size_t>(y) * _width + s.x0) * 4];
        for (const Tap& tap : _columns) {
            const uint32_t t00 = row0[tap.first];
            const uint32_t t10 = row0[tap.second];
            const uint32_t t01 = row1[tap.first];
            const uint32_t t11 = row1[tap.second];
            if ((t00 | t10 | t01 | t11) == 0) {
                d += 4;
                continue;  // nothing here: the inside of a ring, the space around text
            }
            uint32_t rb = t00 & kLanes;
            uint32_t ga = (t00 >> 8) & kLanes;
            if (t00 != t10 || t00 != t01 || t00 != t11) {
                // Bilinear weights of 0..256 that add up to 256; two channels per multiply.
                // (Inside a shape all four texels are the same and this is skipped.)
                const uint32_t fx = tap.weight;
                const uint32_t w11 = (fx * fy + 128) >> 8;
                const uint32_t w10 = fx - w11;
                const uint32_t w01 = fy - w11;
                const uint32_t w00 = 256 - fx - fy + w11;
                rb = ((t00 & kLanes) * w00 + (t10 & kLanes) * w10 + (t01 & kLanes) * w01 +
                      (t11 & kLanes) * w11 + kRounding) >>
                     8;
                ga = (((t00 >> 8) & kLanes) * w00 + ((t10 >> 8) & kLanes) * w10 +
                      ((t01 >> 8) & kLanes) * w01 + ((t11 >> 8) & kLanes) * w11 + kRounding) >>
                     8;
            }
            const uint32_t a = (((ga >> 16) & 0xFF) * ta + 128) >> 8;
            if (a == 0) {
                d += 4;
                continue;
            }
            const uint32_t r = ((rb & 0xFF) * tr + 128) >> 8;
            const uint32_t g = ((ga & 0xFF) * tg + 128) >> 8;
            const uint32_t b = (((rb >> 16) & 0xFF) * tb + 128) >> 8;
            if (a == 255) {
                d[0] = static_cast<uint8_t>(r);
                d[1] = static_cast<uint8_t>(g);
                d[2] = static_cast<uint8_t>(b);
                d[3] = 255;
            } else {
                BlendPremultiplied(d, r, g, b, a);
            }
            d += 4;
        }
    }
}

}  // namespace Brindlewood::Engine

/*
 * Draws rectangles and pictures into an 8-bit RGBA buffer on the processor. Prepare turns an image
 * into a texture of premultiplied texels and notes the longest one-colour run of each row;
 * DrawImage maps target pixels back to texels in fixed point, works out the horizontal lookups
 * once, and then handles each row as a sampled part, a flat part and another sampled part. SetClip
 * keeps the clip inside the buffer and Cover cuts drawing to it, which keeps the pixel indices
 * valid. DrawImage reuses one column buffer, so calls on the same rasterizer must not overlap.
 */
#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Image.h"

// SSE2 is part of every x86-64; other targets (WebAssembly) take the plain path, which gives
// the same bytes. TESSELLON_RASTER_PLAIN forces the plain path.
#if defined(__SSE2__) && !defined(TESSELLON_RASTER_PLAIN)
#define TESSELLON_RASTER_SSE2 1
#include <emmintrin.h>
#else
#define TESSELLON_RASTER_SSE2 0
#endif

namespace Brindlewood::Engine {

namespace {

// x / 255, rounded, for x up to 255 × 255.
inline uint32_t Div255(uint32_t x) {
    // Gives the rounded quotient without a division: 200 × 128 = 25600 becomes 25728, then (25728
    // + 100) >> 8 = 100. The largest allowed input, 65025, gives 255, and the sum stays below
    // 65536, so the same steps also fit the 16-bit lanes further down.
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Byte(float v) {
    return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f));
}

// A tint channel as 0..256.
inline uint32_t Weight(float v) {
    // The scale ends at 256, not 255, so that a shift by 8 can replace a division and a full tint
    // changes nothing: (255 × 256 + 128) >> 8 is 255 again. Half becomes 128.
    return static_cast<uint32_t>(std::lround(Clamp01(v) * 256.0f));
}

// Source-over for a colour already multiplied by its alpha. With r and a both 128, a stored 200
// becomes 128 + Div255(200 × 127) = 128 + 100 = 228. The cap at 255 stops a larger sum from
// wrapping round to a dark value.
inline void BlendPremultiplied(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    const uint32_t inverse = 255 - a;
    d[0] = static_cast<uint8_t>(std::min<uint32_t>(r + Div255(d[0] * inverse), 255));
    d[1] = static_cast<uint8_t>(std::min<uint32_t>(g + Div255(d[1] * inverse), 255));
    d[2] = static_cast<uint8_t>(std::min<uint32_t>(b + Div255(d[2] * inverse), 255));
    d[3] = static_cast<uint8_t>(std::min<uint32_t>(a + Div255(d[3] * inverse), 255));
}

// The bytes lie in memory as R, G, B, A. Read as a number on a little-endian machine, R is the
// lowest byte and A the highest, which the shifts and masks in SampleSpan and DrawImage count on.
inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    const uint8_t p[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                          static_cast<uint8_t>(a)};
    uint32_t value = 0;
    std::memcpy(&value, p, 4);
    return value;
}

// `count` pixels from `d` set to one RGBA value (as Pack makes it).
void FillSpan(uint8_t* d, int count, uint32_t value) {
    int i = 0;
#if TESSELLON_RASTER_SSE2
    const __m128i four = _mm_set1_epi32(static_cast<int>(value));
    for (; i + 4 <= count; i += 4) {
        // The unaligned store is needed because a span may start at any pixel, not just at a
        // multiple of 16 bytes.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i * 4), four);
    }
#endif
    for (; i < count; ++i) {
        std::memcpy(d + i * 4, &value, 4);
    }
}

// The two texels to blend along one axis for a 16.16 coordinate, and the weight (0..256) of
// the second one. Outside the picture the edge texel is repeated.
inline void Taps(int64_t coordinate, int size, int& first, int& second, uint32_t& weight) {
    // The shift rounds down for negative coordinates too, so anything left of texel 0 falls in the
    // first case below. The weight is the top eight of the sixteen fraction bits: 2.75 is stored
    // as 180224 and gives texels 2 and 3 with weight 192.
    const int64_t whole = coordinate >> 16;
    weight = static_cast<uint32_t>((coordinate >> 8) & 0xFF);
    if (whole < 0) {
        first = second = 0;
    } else if (whole >= size - 1) {
        // Also covers a picture one texel wide, so second never reaches size. With both taps on
        // one texel, the weight no longer matters.
        first = second = size - 1;
    } else {
        first = static_cast<int>(whole);
        second = first + 1;
    }
}

}  // namespace

// Sizes below 1 are raised to 1, so the buffer is never empty. The clip and the pixel count are
// computed from the members, which therefore have to be declared after _width and _height in the
// class.
SoftwareRasterizer::SoftwareRasterizer(int width, int height)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _clip{0, 0, _width, _height},
      _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0) {}

// Fills the whole buffer whatever clip is set.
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
    // Rounds outwards, so a pixel the rectangle only touches stays drawable: x 10.4 with width 5.2
    // gives columns 10 to 15. The clamp keeps the clip inside the buffer; a rectangle wholly
    // outside leaves an empty clip, for which Cover returns false.
    _clip = {std::clamp(static_cast<int>(std::floor(clip->x)), 0, _width),
             std::clamp(static_cast<int>(std::floor(clip->y)), 0, _height),
             std::clamp(static_cast<int>(std::ceil(clip->x + clip->width)), 0, _width),
             std::clamp(static_cast<int>(std::ceil(clip->y + clip->height)), 0, _height)};
}

// Turns a rectangle into whole pixels within the clip, ends exclusive, and returns false when none
// are left. From 10.5 with width 3 it covers pixels 10, 11 and 12, and a neighbour starting at
// 13.5 begins at pixel 13, so rectangles sharing an edge neither overlap nor leave a gap. Expects
// a width and height that are not negative.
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
    // Premultiplied once here, before rounding, so the span functions need no further multiply by
    // alpha: red 1 at alpha 0.5 gives r = 128 and a = 128.
    const uint32_t r = Byte(color.r * color.a);
    const uint32_t g = Byte(color.g * color.a);
    const uint32_t b = Byte(color.b * color.a);
    for (int y = s.y0; y < s.y1; ++y) {
        uint8_t* d = &_pixels[(static_cast<size_t>(y) * _width + s.x0) * 4];
        // An opaque colour hides what was there, so the old pixels need not be read.
        if (a == 255) {
            FillSpan(d, s.x1 - s.x0, Pack(r, g, b, 255));
        } else {
            BlendSpan(d, s.x1 - s.x0, r, g, b, a);
        }
    }
}

void SoftwareRasterizer::BlendSpan(uint8_t* d, int count, uint32_t r, uint32_t g, uint32_t b,
                                   uint32_t a) {
    int i = 0;
#if TESSELLON_RASTER_SSE2
    // Four pixels at a time in 16-bit lanes, with the same rounding as BlendPremultiplied.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i colour = _mm_set_epi16(
        static_cast<short>(a), static_cast<short>(b), static_cast<short>(g), static_cast<short>(r),
        static_cast<short>(a), static_cast<short>(b), static_cast<short>(g), static_cast<short>(r));
    const __m128i inverse = _mm_set1_epi16(static_cast<short>(255 - a));
    auto over = [&](__m128i dst) {
        // The product is at most 65025 and the rounding terms raise it to 65407 at most, so it
        // fits an unsigned 16-bit lane. The shifts must be the logical ones, since such values
        // would count as negative in a signed lane.
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(dst, inverse), half);
        x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(x, colour);
    };
    for (; i + 4 <= count; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + i * 4);
        const __m128i dst = _mm_loadu_si128(p);
        // Packing with saturation caps each sum at 255, as the std::min in BlendPremultiplied
        // does.
        _mm_storeu_si128(p, _mm_packus_epi16(over(_mm_unpacklo_epi8(dst, zero)),
                                             over(_mm_unpackhi_epi8(dst, zero))));
    }
#endif
    // Takes the up to three pixels left over, or the whole span on the plain path.
    for (; i < count; ++i) {
        BlendPremultiplied(d + i * 4, r, g, b, a);
    }
}

// Draws one pixel for each tap from tap to end, starting at d. row0 and row1 are the two texture
// rows to mix, and fy is the weight of row1; the tint weights must already include the tint's
// alpha. An empty range draws nothing, which DrawImage relies on when the flat part reaches an
// edge of the row.
void SoftwareRasterizer::SampleSpan(uint8_t* d, const Tap* tap, const Tap* end,
                                    const uint32_t* row0, const uint32_t* row1, uint32_t fy,
                                    const uint32_t tint[4]) {
    constexpr uint32_t kLanes = 0x00FF00FFu;
    constexpr uint32_t kRounding = 0x00800080u;  // one half in each lane
#if TESSELLON_RASTER_SSE2
    // Four pixels at a time, two in each register of 16-bit lanes (R, G, B, A, R, G, B, A).
    // Every product and sum stays below 65536, so the lanes give the bytes the plain path does.
    const __m128i zero = _mm_setzero_si128();
    const __m128i half = _mm_set1_epi16(128);
    const __m128i whole = _mm_set1_epi16(256);
    const __m128i opaque = _mm_set1_epi16(255);
    const __m128i fyv = _mm_set1_epi16(static_cast<short>(fy));
    const __m128i tintv = _mm_set_epi16(static_cast<short>(tint[3]), static_cast<short>(tint[2]),
                                        static_cast<short>(tint[1]), static_cast<short>(tint[0]),
                                        static_cast<short>(tint[3]), static_cast<short>(tint[2]),
                                        static_cast<short>(tint[1]), static_cast<short>(tint[0]));
    // Filters, tints and blends two neighbouring pixels; the lower four lanes belong to pair[0],
    // the upper four to pair[1].
    auto two = [&](__m128i t00, __m128i t10, __m128i t01, __m128i t11, const Tap* pair,
                   __m128i dst) {
        const short f0 = static_cast<short>(pair[0].weight);
        const short f1 = static_cast<short>(pair[1].weight);
        const __m128i fx = _mm_set_epi16(f1, f1, f1, f1, f0, f0, f0, f0);
        const __m128i w11 = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(fx, fyv), half), 8);
        const __m128i w10 = _mm_sub_epi16(fx, w11);
        const __m128i w01 = _mm_sub_epi16(fyv, w11);
        const __m128i w00 = _mm_add_epi16(_mm_sub_epi16(_mm_sub_epi16(whole, fx), fyv), w11);
        __m128i c = _mm_add_epi16(_mm_mullo_epi16(t00, w00), _mm_mullo_epi16(t10, w10));
        c = _mm_add_epi16(c, _mm_mullo_epi16(t01, w01));
        c = _mm_add_epi16(c, _mm_mullo_epi16(t11, w11));
        c = _mm_srli_epi16(_mm_add_epi16(c, half), 8);
        const __m128i src = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(c, tintv), half), 8);
        // Copies each pixel's alpha, its fourth lane, over all four of its lanes, so that one
        // multiply fades every channel of the target.
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
        __m128i x = _mm_add_epi16(_mm_mullo_epi16(dst, _mm_sub_epi16(opaque, alpha)), half);
        x = _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
        return _mm_add_epi16(x, src);
    };
    for (; end - tap >= 4; tap += 4, d += 16) {
        // The four pixels' texels of one row at one side of their taps.
        auto gather = [tap](const uint32_t* row, int Tap::*side) {
            return _mm_set_epi32(
                static_cast<int>(row[tap[3].*side]), static_cast<int>(row[tap[2].*side]),
                static_cast<int>(row[tap[1].*side]), static_cast<int>(row[tap[0].*side]));
        };
        const __m128i t00 = gather(row0, &Tap::first);
        const __m128i t10 = gather(row0, &Tap::second);
        const __m128i t01 = gather(row1, &Tap::first);
        const __m128i t11 = gather(row1, &Tap::second);
        const __m128i any = _mm_or_si128(_mm_or_si128(t00, t10), _mm_or_si128(t01, t11));
        // The mask is 0xFFFF only when all sixteen bytes are zero. Premultiplied zero texels add
        // no colour and hide nothing, so the target can stay as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) == 0xFFFF) {
            continue;  // nothing here: the inside of a ring, the space around text
        }
        __m128i* p = reinterpret_cast<__m128i*>(d);
        const __m128i dst = _mm_loadu_si128(p);
        const __m128i low = two(_mm_unpacklo_epi8(t00, zero), _mm_unpacklo_epi8(t10, zero),
                                _mm_unpacklo_epi8(t01, zero), _mm_unpacklo_epi8(t11, zero), tap,
                                _mm_unpacklo_epi8(dst, zero));
        // The upper halves hold the third and fourth pixels, hence the weights from tap + 2.
        const __m128i high = two(_mm_unpackhi_epi8(t00, zero), _mm_unpackhi_epi8(t10, zero),
                                 _mm_unpackhi_epi8(t01, zero), _mm_unpackhi_epi8(t11, zero),
                                 tap + 2, _mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(p, _mm_packus_epi16(low, high));
    }
#endif
    for (; tap != end; ++tap, d += 4) {
        const uint32_t t00 = row0[tap->first];
        const uint32_t t10 = row0[tap->second];
        const uint32_t t01 = row1[tap->first];
        const uint32_t t11 = row1[tap->second];
        if ((t00 | t10 | t01 | t11) == 0) {
            continue;  // nothing here: the inside of a ring, the space around text
        }
        uint32_t rb = t00 & kLanes;
        uint32_t ga = (t00 >> 8) & kLanes;
        // Four equal texels need no filtering: weights adding up to 256 would return the same
        // value, (c × 256 + 128) >> 8 = c.
        if (t00 != t10 || t00 != t01 || t00 != t11) {
            // Bilinear weights of 0..256 that add up to 256; two channels per multiply.
            const uint32_t fx = tap->weight;
            // Only w11 is rounded and the others are derived from it, which keeps the sum exact.
            // For fx 64 and fy 128, w11 is 32, w10 is 32, w01 is 96 and w00 is 96, together 256. A
            // lane therefore peaks at 255 × 256 + 128 = 65408 and does not carry into its
            // neighbour.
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
        const uint32_t a = (((ga >> 16) & 0xFF) * tint[3] + 128) >> 8;
        if (a == 0) {
            continue;
        }
        // The masks matter: the shift by 8 above also moved fraction bits of the upper lane down
        // next to the lower channel.
        const uint32_t r = ((rb & 0xFF) * tint[0] + 128) >> 8;
        const uint32_t g = ((ga & 0xFF) * tint[1] + 128) >> 8;
        const uint32_t b = (((rb >> 16) & 0xFF) * tint[2] + 128) >> 8;
        // Gives what blending would give at full alpha, where nothing of the target remains,
        // without reading the target.
        if (a == 255) {
            d[0] = static_cast<uint8_t>(r);
            d[1] = static_cast<uint8_t>(g);
            d[2] = static_cast<uint8_t>(b);
            d[3] = 255;
        } else {
            BlendPremultiplied(d, r, g, b, a);
        }
    }
}

// Builds a texture that no longer depends on the image. The pixels must hold four bytes for each
// of width × height texels, since the row scan below goes by those sizes.
void SoftwareRasterizer::Prepare(const Image& image, Texture& out) {
    const std::vector<uint8_t>& in = image.pixels();
    out.width = image.width();
    out.height = image.height();
    out.texels.resize(in.size() / 4);
    for (size_t i = 0; i < out.texels.size(); ++i) {
        const uint8_t* p = &in[i * 4];
        const uint32_t a = p[3];
        // Multiplying by alpha before any filtering keeps the hidden colour of transparent texels
        // from bleeding into soft edges. It also turns every fully transparent texel into 0, so
        // such texels form one run whatever colour they had.
        out.texels[i] = Pack(Div255(p[0] * a), Div255(p[1] * a), Div255(p[2] * a), a);
    }
    out.runs.assign(static_cast<size_t>(out.height), Texture::Run{});
    for (int y = 0; y < out.height; ++y) {
        const uint32_t* row = out.texels.data() + static_cast<size_t>(y) * out.width;
        Texture::Run& longest = out.runs[static_cast<size_t>(y)];
        for (int x = 0; x < out.width;) {
            int end = x + 1;
            while (end < out.width && row[end] == row[x]) {
                ++end;
            }
            // Only a longer run replaces the one kept, so the first of equal length wins: A A B B
            // B A stores first 2, end 5 and value B.
            if (end - x > longest.end - longest.first) {
                longest = {x, end, row[x]};
            }
            x = end;
        }
    }
}

void SoftwareRasterizer::DrawImage(const Texture& texture, Rect destination, Color tint) {
    const int tw = texture.width;
    const int th = texture.height;
    if (tw <= 0 || th <= 0 || texture.texels.size() != static_cast<size_t>(tw) * th ||
        tint.a <= 0.0f || destination.width == 0.0f || destination.height == 0.0f) {
        return;
    }
    // A negative size means mirrored. It is turned into the same area with a positive size, which
    // Cover needs: x 100 with width -40 becomes x 60 with width 40, and the flag reverses the
    // texture direction.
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
    // Starts from the first visible pixel, not from the rectangle's edge, so clipping cuts the
    // picture without shifting it. With 64 texels over 128 pixels from x 0, pixel 0 lies at -0.25
    // and repeats the edge texel, while pixel 1 lies at 0.25 and mixes texels 0 and 1 with weight
    // 64.
    const int64_t u0 =
        start(s.x0, destination.x, stepU, mirrorX, destination.x + destination.width);
    const int64_t v0 =
        start(s.y0, destination.y, stepV, mirrorY, destination.y + destination.height);
    // Rounding the step to 1/65536 of a texel drifts by less than a hundredth of a texel over 1000
    // pixels.
    const int64_t du = std::llround(stepU * 65536.0) * (mirrorX ? -1 : 1);
    const int64_t dv = std::llround(stepV * 65536.0) * (mirrorY ? -1 : 1);

    // The horizontal lookup depends only on x, so it is worked out once and shared by the rows.
    // The pointers below are taken after the resize, which may move the buffer.
    _columns.resize(static_cast<size_t>(s.x1 - s.x0));
    for (int x = s.x0; x < s.x1; ++x) {
        Tap& tap = _columns[static_cast<size_t>(x - s.x0)];
        Taps(u0 + du * (x - s.x0), tw, tap.first, tap.second, tap.weight);
    }
    const Tap* columns = _columns.data();
    const Tap* columnsEnd = columns + _columns.size();

    // The tint on premultiplied colour: rgb × tint.rgb × tint.a, alpha × tint.a (0..256 each).
    const uint32_t ta = Weight(tint.a);
    // Full red at tint alpha 0.5 gives (256 × 128 + 128) >> 8 = 128. No colour weight exceeds the
    // alpha weight, so tinted colours stay valid premultiplied ones.
    const uint32_t tints[4] = {(Weight(tint.r) * ta + 128) >> 8, (Weight(tint.g) * ta + 128) >> 8,
                               (Weight(tint.b) * ta + 128) >> 8, ta};

    for (int y = s.y0; y < s.y1; ++y) {
        int ty0 = 0;
        int ty1 = 0;
        uint32_t fy = 0;
        Taps(v0 + dv * (y - s.y0), th, ty0, ty1, fy);
        const uint32_t* row0 = texture.texels.data() + static_cast<size_t>(ty0) * tw;
        const uint32_t* row1 = texture.texels.data() + static_cast<size_t>(ty1) * tw;
        uint8_t* d = &_pixels[(static_cast<size_t>(y) * _width + s.x0) * 4];

        // Where both texture rows hold one texel over the same stretch, every pixel whose
        // four texels lie in it gets that texel's colour: a run, not a sampling. The columns'
        // texels only grow (or, mirrored, only shrink), so those pixels are one stretch.
        const Texture::Run& run0 = texture.runs[static_cast<size_t>(ty0)];
        const Texture::Run& run1 = texture.runs[static_cast<size_t>(ty1)];
        // Both start at the end, so a row without a shared run has an empty flat part and is
        // sampled whole.
        const Tap* uniform = columnsEnd;
        const Tap* uniformEnd = columnsEnd;
        if (run0.value == run1.value) {
            // Only the overlap is flat in both rows: runs 40 to 216 and 38 to 218 give lo 40 and
            // hi 216, so a pixel qualifies when first is at least 40 and second is below 216.
            const int lo = std::max(run0.first, run1.first);
            const int hi = std::min(run0.end, run1.end);
            if (lo < hi) {
                // The binary searches need their condition to be true first and false afterwards.
                // Mirrored columns run from high texels to low ones, so the run is entered at hi
                // and left at lo, the reverse of the other branch.
                if (mirrorX) {
                    uniform = std::partition_point(columns, columnsEnd,
                                                   [hi](const Tap& t) { return t.second >= hi; });
                    uniformEnd = std::partition_point(uniform, columnsEnd,
                                                      [lo](const Tap& t) { return t.first >= lo; });
                } else {
                    uniform = std::partition_point(columns, columnsEnd,
                                                   [lo](const Tap& t) { return t.first < lo; });
                    uniformEnd = std::partition_point(uniform, columnsEnd,
                                                      [hi](const Tap& t) { return t.second < hi; });
                }
            }
        }
        if (uniform >= uniformEnd) {
            SampleSpan(d, columns, columnsEnd, row0, row1, fy, tints);
            continue;
        }
        SampleSpan(d, columns, uniform, row0, row1, fy, tints);
        const uint32_t v = run0.value;
        // Tints the run's texel once for the whole stretch, with the same rounding as SampleSpan,
        // so no seam shows where the flat part meets the sampled ones. An alpha of 0 leaves the
        // stretch untouched.
        const uint32_t a = ((v >> 24) * tints[3] + 128) >> 8;
        uint8_t* middle = d + (uniform - columns) * 4;
        const int count = static_cast<int>(uniformEnd - uniform);
        if (a == 255) {
            FillSpan(
                middle, count,
                Pack(((v & 0xFF) * tints[0] + 128) >> 8, (((v >> 8) & 0xFF) * tints[1] + 128) >> 8,
                     (((v >> 16) & 0xFF) * tints[2] + 128) >> 8, 255));
        } else if (a > 0) {
            BlendSpan(middle, count, ((v & 0xFF) * tints[0] + 128) >> 8,
                      (((v >> 8) & 0xFF) * tints[1] + 128) >> 8,
                      (((v >> 16) & 0xFF) * tints[2] + 128) >> 8, a);
        }
        // Samples what lies beyond the flat part, with the target pointer moved on by as many
        // pixels as there are columns before it.
        SampleSpan(d + (uniformEnd - columns) * 4, uniformEnd, columnsEnd, row0, row1, fy, tints);
    }
}

}  // namespace Brindlewood::Engine

#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Brindlewood::Engine {

class Image;

// Draws into RGBA pixels in memory the way a window's renderer draws on the graphics card:
// pictures are sampled bilinearly at pixel centres (premultiplied, so transparent texels
// leave no dark fringes), tinted, and blended over what is there (colour = src × srcA +
// dst × (1 − srcA), alpha = srcA + dstA × (1 − srcA)). A pixel belongs to a rectangle when
// its centre lies inside. The off-screen renderer draws with it; it needs no display.
//
// Several pixels are blended at a time (SSE2 on x86-64, a plain path elsewhere, chosen when
// compiling; both give the same bytes), and the parts of a picture that are one colour (the
// inside of a shape, the hole of a ring) are filled, blended as one colour or skipped instead of
// being sampled pixel by pixel.
class SoftwareRasterizer {
public:
    // A picture as DrawImage takes it: premultiplied texels (colour multiplied by alpha) and,
    // per row, its longest stretch of one texel.
    struct Texture {
        struct Run {
            int first = 0, end = 0;  // texels [first, end) of the row are all `value`
            uint32_t value = 0;
        };
        int width = 0;
        int height = 0;
        std::vector<uint32_t> texels;
        std::vector<Run> runs;
    };

    SoftwareRasterizer(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    // Rows from the top, 4 bytes a pixel (R, G, B, A).
    const std::vector<uint8_t>& pixels() const { return _pixels; }

    void Clear(Color color);
    // Limits drawing to a rectangle; nullptr lifts the limit.
    void SetClip(const Rect* clip);
    void FillRect(Rect destination, Color color);
    // A picture (see Prepare) stretched over `destination`; a negative width or height
    // mirrors it.
    void DrawImage(const Texture& texture, Rect destination, Color tint);

    // The picture as DrawImage takes it (reuses the memory of `out`).
    static void Prepare(const Image& image, Texture& out);

private:
    struct Span {
        int x0, y0, x1, y1;  // pixels [x0, x1) × [y0, y1)
    };
    // The pixels of `r` that lie inside the clip; false when none.
    bool Cover(const Rect& r, Span& out) const;

    int _width;
    int _height;
    Span _clip;
    std::vector<uint8_t> _pixels;
    // Per column of the picture being drawn: the two texels and the weight of the second.
    struct Tap {
        int first, second;
        uint32_t weight;
    };
    std::vector<Tap> _columns;

    // Premultiplied colour over `count` pixels from `d`.
    static void BlendSpan(uint8_t* d, int count, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    // The picture sampled for the columns [first, end) of _columns into one row from `d`.
    static void SampleSpan(uint8_t* d, const Tap* first, const Tap* end, const uint32_t* row0,
                           const uint32_t* row1, uint32_t fy, const uint32_t tint[4]);
};

}  // namespace Brindlewood::Engine

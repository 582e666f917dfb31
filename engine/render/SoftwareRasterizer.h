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
class SoftwareRasterizer {
public:
    SoftwareRasterizer(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    // Rows from the top, 4 bytes a pixel (R, G, B, A).
    const std::vector<uint8_t>& pixels() const { return _pixels; }

    void Clear(Color color);
    // Limits drawing to a rectangle; nullptr lifts the limit.
    void SetClip(const Rect* clip);
    void FillRect(Rect destination, Color color);
    // A picture of width × height premultiplied RGBA texels (see Premultiply) stretched over
    // `destination`; a negative width or height mirrors it.
    void DrawImage(const uint32_t* texels, int width, int height, Rect destination, Color tint);

    // The picture's pixels with their colour multiplied by their alpha, as DrawImage takes them.
    static void Premultiply(const Image& image, std::vector<uint32_t>& out);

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
};

}  // namespace Brindlewood::Engine

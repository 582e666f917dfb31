#pragma once

namespace Brindlewood::Engine {

class Image;

// The generated shapes, each made once on first use and kept for the whole run. They are
// large enough to be drawn crisp at the size of a tile on the canvas.
class Shapes {
public:
    static const Image& Disc();
    static const Image& Ring(float thickness = 0.08f);
    static const Image& RoundedSquare(float cornerRadius = 0.12f);
    static const Image& RoundedSquareOutline(float cornerRadius = 0.12f, float thickness = 0.04f);
    static const Image& Solid();
    // A small soft disc for particles.
    static const Image& Particle();
};

}  // namespace Brindlewood::Engine

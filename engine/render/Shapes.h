#pragma once

namespace Brindlewood::Engine {

class Image;

// The generated shapes, each made once on first use and kept for the whole run. They are
// made at about the size a tile is drawn on the canvas (256 pixels a side, the disc too;
// the particle 32), small enough to cost little memory and start-up time.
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

#pragma once

#include <map>
#include <memory>
#include <tuple>

namespace Brindlewood::Engine {

class Image;

// One game's generated shapes, each made the first time that game asks for it and kept while
// the library lives (one of the game's services). They are made at about the size a tile is
// drawn on the canvas (256 pixels a side, the disc too; the particle 32), small enough to cost
// little memory and start-up time.
class Shapes {
public:
    Shapes();
    Shapes(const Shapes&) = delete;
    Shapes& operator=(const Shapes&) = delete;
    ~Shapes();

    const Image& Disc();
    const Image& Ring(float thickness = 0.08f);
    const Image& RoundedSquare(float cornerRadius = 0.12f);
    const Image& RoundedSquareOutline(float cornerRadius = 0.12f, float thickness = 0.04f);
    const Image& Solid();
    // A small soft disc for particles.
    const Image& Particle();

private:
    using Key = std::tuple<int, int, int>;  // kind, parameters in thousandths
    template <class Make>
    const Image& Cached(Key key, Make make);

    std::map<Key, std::unique_ptr<Image>> _made;
};

}  // namespace Brindlewood::Engine

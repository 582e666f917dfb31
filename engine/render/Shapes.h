#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/Image.h"

namespace Brindlewood::Engine {

// One game's generated pictures (one of the game's services): the shapes, and pictures of the
// game's own under names it chooses (the frames of a scenery's flip-book). Each is described
// the first time the game asks for it and kept while the library lives; its pixels are made
// only when it is first drawn or read (see Image), so a picture that is never shown costs
// almost nothing. The shapes are made at about the size a tile is drawn on the canvas (256
// pixels a side, the disc too; the particle 32).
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

    // The picture named `name`: described by `width`, `height` and `make` the first time the
    // name is asked for; later asks return it as it is and ignore their maker. A later ask for
    // the same name at another size throws ImageError naming the picture and both sizes (two
    // pictures that would share a name).
    const Image& Picture(std::string_view name, int width, int height, Image::Maker make);
    // The picture of that name if it has been asked for, else nullptr.
    const Image* FindPicture(std::string_view name) const;

    // How many times a picture of this library has made its pixels (one that a renderer let
    // go of is made again when next needed).
    int makes() const;

private:
    using Key = std::tuple<int, int, int>;  // kind, parameters in thousandths
    template <class Make>
    const Image& Cached(Key key, Make make);

    std::map<Key, std::unique_ptr<Image>> _shapes;
    std::map<std::string, std::unique_ptr<Image>, std::less<>> _pictures;
};

}  // namespace Brindlewood::Engine

/*
 * Checks the library of ready-made shapes and the pictures it draws from formulas. A library hands
 * out references to pictures it keeps, one for each set of parameters or each name, and puts off
 * making the pixels until something reads them. The first tests follow that path by comparing
 * addresses and counting makes. The later ones read single pixels to check coverage, smooth edges
 * and symmetry, the last of them on pictures made without a library.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Shapes.h"

using namespace Brindlewood::Engine;

namespace {

float AlphaAt(const Image& image, float u, float v) {
    return image
        .PixelAt(static_cast<int>(u * static_cast<float>(image.width())),
                 static_cast<int>(v * static_cast<float>(image.height())))
        .a;
}

TEST(RenderShapes, AreMadeOnceAndKeptByTheirLibrary) {
    Shapes shapes;
    Shapes other;
    EXPECT_NE(&shapes.Disc(), &other.Disc());
    EXPECT_EQ(&shapes.Disc(), &shapes.Disc());
    // The parameters are part of what a shape is kept under: the same radius gives the same
    // picture, another radius another one.
    EXPECT_EQ(&shapes.RoundedSquare(0.2f), &shapes.RoundedSquare(0.2f));
    EXPECT_NE(&shapes.RoundedSquare(0.2f), &shapes.RoundedSquare(0.1f));
    EXPECT_EQ(&shapes.Ring(0.1f), &shapes.Ring(0.1f));
}

TEST(RenderShapes, AreMadeOnlyWhenFirstReadAndOnce) {
    Shapes shapes;
    // The addresses are kept while further shapes are asked for, so adding a shape must not move
    // those already in the library.
    const Image* asked[] = {&shapes.Disc(),  &shapes.Ring(),     &shapes.RoundedSquare(),
                            &shapes.Solid(), &shapes.Particle(), &shapes.RoundedSquareOutline()};
    EXPECT_EQ(shapes.makes(), 0);
    for (const Image* shape : asked) {
        EXPECT_GT(shape->width(), 0) << "the size is known before the pixels";
    }
    (void)shapes.Ring().PixelAt(0, 0);
    (void)shapes.Ring().pixels();
    // Two reads of the same ring cost one make, and the five shapes that were only asked for their
    // width cost none.
    EXPECT_EQ(shapes.makes(), 1);
}

TEST(RenderShapes, TheGamesOwnPicturesAreKeptByNameAndMadeWhenFirstRead) {
    Shapes shapes;
    int makes = 0;
    // Gives a maker that fills a 2 x 2 picture, 16 bytes, with one value and counts its runs, so
    // the pixels tell which maker ran.
    auto maker = [&makes](uint8_t value) {
        return [&makes, value] {
            ++makes;
            return std::vector<uint8_t>(2 * 2 * 4, value);
        };
    };
    EXPECT_EQ(shapes.FindPicture("glow 1"), nullptr);
    const Image& glow = shapes.Picture("glow 1", 2, 2, maker(10));
    // The second maker is dropped without running, because the name is already taken at the same
    // size.
    EXPECT_EQ(&shapes.Picture("glow 1", 2, 2, maker(20)), &glow) << "one picture for a name";
    EXPECT_EQ(shapes.FindPicture("glow 1"), &glow);
    EXPECT_EQ(glow.name(), "glow 1");
    EXPECT_EQ(shapes.makes(), 0);
    EXPECT_EQ(glow.pixels()[0], 10) << "the first maker";
    EXPECT_EQ(makes, 1);
    EXPECT_EQ(shapes.makes(), 1);

    // The same name at another size would be two pictures under one name.
    for (const auto& [w, h] : {std::pair{3, 2}, std::pair{2, 3}}) {
        // Each side is changed in turn, so a check of the width alone or the height alone would be
        // caught.
        try {
            shapes.Picture("glow 1", w, h, maker(30));
            ADD_FAILURE() << "a second size was taken for \"glow 1\"";
        } catch (const ImageError& e) {
            EXPECT_STREQ(e.what(), ("The picture \"glow 1\" is 2 x 2; it cannot also be " +
                                    std::to_string(w) + " x " + std::to_string(h) + ".")
                                       .c_str());
        }
    }
    EXPECT_EQ(glow.pixels()[0], 10) << "the picture stays as it was";
}

struct ShapeCase {
    const char* name;
    const Image* shape;
    float u, v;  // a point as parts of the picture
    // Bounds, both included; equal ones ask for an exact alpha.
    float minAlpha, maxAlpha;
};

TEST(RenderShapes, CoverWhatTheyShouldWithWhitePixels) {
    Shapes shapes;
    const ShapeCase cases[] = {
        {"disc centre", &shapes.Disc(), 0.5f, 0.5f, 1, 1},
        {"disc corner", &shapes.Disc(), 0.02f, 0.02f, 0, 0},
        {"ring centre", &shapes.Ring(0.1f), 0.5f, 0.5f, 0, 0},
        {"ring band", &shapes.Ring(0.1f), 0.5f, 0.05f, 1, 1},
        {"square centre", &shapes.RoundedSquare(0.2f), 0.5f, 0.5f, 1, 1},
        {"square edge", &shapes.RoundedSquare(0.2f), 0.5f, 0.01f, 1, 1},
        {"square corner", &shapes.RoundedSquare(0.2f), 0.01f, 0.01f, 0, 0},
        {"outline centre", &shapes.RoundedSquareOutline(0.2f, 0.05f), 0.5f, 0.5f, 0, 0},
    };
    for (const ShapeCase& c : cases) {
        const Image& image = *c.shape;
        const float alpha = AlphaAt(image, c.u, c.v);
        EXPECT_GE(alpha, c.minAlpha) << c.name;
        EXPECT_LE(alpha, c.maxAlpha) << c.name;
        // Read at the middle of the top row whatever the alpha is there: a transparent pixel has
        // to be white too.
        EXPECT_EQ(image.PixelAt(image.width() / 2, 0).r, 1.0f) << c.name << ": white everywhere";
    }
}

TEST(RenderShapes, EdgesAreSmoothedOverAboutOnePixel) {
    Shapes shapes;
    const Image& disc = shapes.Disc();
    // The walk goes along the middle row from the left edge to the centre, where it crosses the
    // edge of the disc once and almost at a right angle.
    const int y = disc.height() / 2;
    int partial = 0;
    float previous = 0.0f;
    for (int x = 0; x < disc.width() / 2; ++x) {
        const float a = disc.PixelAt(x, y).a;
        EXPECT_GE(a, previous) << "coverage grows towards the centre, x " << x;
        previous = a;
        partial += a > 0.0f && a < 1.0f ? 1 : 0;
    }
    // Alphas of 0, 0.4, 1, 1 would count one partial pixel. None would mean a hard, stepped edge,
    // and more than two a blurred one.
    EXPECT_GE(partial, 1);
    EXPECT_LE(partial, 2);
}

TEST(RenderShapes, OfAnySizeLookTheSameFromEverySide) {
    struct Case {
        const char* name;
        Image image;
        bool openCentre;
    };
    const Case cases[] = {
        {"disc, odd size", Image::Disc(9), false},
        {"disc, even size", Image::Disc(16), false},
        {"ring, odd size", Image::Ring(31, 0.1f), true},
        {"square, odd size", Image::RoundedSquare(7, 0.3f), false},
        {"outline, even size", Image::RoundedSquareOutline(40, 0.2f, 0.05f), true},
    };
    for (const Case& c : cases) {
        const Image& image = c.image;
        const int n = image.width();
        // For a size of 9 this is pixel 4, the true middle; for 16 it is pixel 8, one of the four
        // around the middle.
        EXPECT_EQ(image.PixelAt(n / 2, n / 2).a, c.openCentre ? 0.0f : 1.0f) << c.name;
        EXPECT_EQ(image.PixelAt(0, 0).a, 0.0f) << c.name << ": a transparent corner";
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float a = image.PixelAt(x, y).a;
                // Column 0 of 9 is compared with column 8, and the middle column with itself.
                // Together with the flip and the swap of x and y below, this covers the quarter
                // turns and both diagonals. The first difference ends the test, so one fault does
                // not print a line for every pixel.
                ASSERT_EQ(a, image.PixelAt(n - 1 - x, y).a) << c.name << " at " << x << ", " << y;
                ASSERT_EQ(a, image.PixelAt(x, n - 1 - y).a) << c.name << " at " << x << ", " << y;
                ASSERT_EQ(a, image.PixelAt(y, x).a) << c.name << " at " << x << ", " << y;
            }
        }
    }
}

}  // namespace

// Generated pictures: described by a size and a maker, made the first time their pixels are
// needed and never before.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Image.h"

using namespace Brindlewood::Engine;
namespace fs = std::filesystem;

namespace {

// A width × height picture whose pixel i is (i, 2i, 3i, 255) mod 256, counting its makes.
Image Counted(int width, int height, int& makes, std::string name = "counted") {
    // The maker holds a reference to the caller's counter, so the counter has to outlive the
    // picture and any copy of it that may still be read.
    return Image(
        width, height,
        [width, height, &makes] {
            ++makes;
            std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
            for (size_t i = 0; i < rgba.size() / 4; ++i) {
                rgba[i * 4] = static_cast<uint8_t>(i);
                rgba[i * 4 + 1] = static_cast<uint8_t>(i * 2);
                rgba[i * 4 + 2] = static_cast<uint8_t>(i * 3);
                rgba[i * 4 + 3] = 255;
            }
            return rgba;
        },
        std::move(name));
}

TEST(GeneratedPictures, ThatAreNeverReadNeverRunTheirMaker) {
    // Declared outside the block, so the count also covers the destruction of all three pictures.
    int makes = 0;
    {
        Image picture = Counted(3, 2, makes, "idle");
        EXPECT_EQ(picture.width(), 3);
        EXPECT_EQ(picture.height(), 2);
        EXPECT_FALSE(picture.empty());
        EXPECT_EQ(picture.name(), "idle");
        EXPECT_TRUE(picture.isGenerated());
        EXPECT_FALSE(picture.holdsPixels());
        // The width is 3, so column 3 is the first one outside.
        EXPECT_EQ(picture.PixelAt(3, 0), Color::Clear()) << "outside: nothing to make";
        picture.ReleasePixels();
        Image copy = picture;
        Image moved = std::move(picture);
        EXPECT_FALSE(copy.holdsPixels());
        EXPECT_EQ(moved.width(), 3);
    }
    EXPECT_EQ(makes, 0);
}

TEST(GeneratedPictures, AreMadeOnceByWhicheverReadComesFirst) {
    // The process number keeps test runs going on at the same time out of each other's folders.
    const fs::path dir =
        fs::temp_directory_path() / ("tessellon-image-" + std::to_string(getpid()));
    fs::create_directories(dir);
    struct Case {
        const char* read;
        std::function<void(const Image&)> use;
    };
    // 3 × 2 pixels of 4 bytes are 24 bytes, and pixel (1, 0) starts at byte 4.
    const Case cases[] = {
        {"pixels", [](const Image& p) { EXPECT_EQ(p.pixels().size(), 24u); }},
        {"a pixel",
         [](const Image& p) { EXPECT_EQ(p.PixelAt(1, 0), Image::ColorOf(p.pixels().data() + 4)); }},
        {"saving", [&](const Image& p) { p.SavePng(dir / "saved.png"); }},
    };
    for (const Case& c : cases) {
        int makes = 0;
        const Image picture = Counted(3, 2, makes);
        c.use(picture);
        // The second use has to be served from the pixels kept by the first, or the count would be
        // 2.
        c.use(picture);
        EXPECT_EQ(makes, 1) << c.read;
        EXPECT_EQ(picture.timesMade(), 1) << c.read;
        EXPECT_TRUE(picture.holdsPixels()) << c.read;
    }
    fs::remove_all(dir);
}

TEST(GeneratedPictures, OnceLetGoOfAreMadeAgainTheSame) {
    int makes = 0;
    const Image picture = Counted(4, 4, makes);
    // A copy, not a reference, as the picture's own pixels are dropped on the next line.
    const std::vector<uint8_t> first = picture.pixels();
    picture.ReleasePixels();
    EXPECT_FALSE(picture.holdsPixels());
    EXPECT_EQ(picture.pixels(), first);
    EXPECT_EQ(makes, 2);

    // Pictures given their pixels keep them.
    Image plain(1, 1, std::vector<uint8_t>{1, 2, 3, 4});
    plain.ReleasePixels();
    EXPECT_TRUE(plain.holdsPixels());
    EXPECT_EQ(plain.PixelAt(0, 0), Image::ColorOf(std::vector<uint8_t>{1, 2, 3, 4}.data()));
}

TEST(GeneratedPictures, GivenPixelsStopBeingGenerated) {
    int makes = 0;
    Image picture = Counted(4, 4, makes);
    const uint32_t version = picture.version();
    // The picture goes from 4 × 4 to 1 × 1 without its maker running. The version has to change so
    // that a holder of the old content can tell it is out of date.
    picture.SetPixels(1, 1, {9, 9, 9, 9});
    EXPECT_FALSE(picture.isGenerated());
    EXPECT_NE(picture.version(), version);
    // Has no effect now: with the maker replaced, released pixels could not be made again.
    picture.ReleasePixels();
    EXPECT_EQ(picture.pixels(), (std::vector<uint8_t>{9, 9, 9, 9}));
    EXPECT_EQ(makes, 0);
}

TEST(GeneratedPictures, AMakerThatGivesTheWrongSizeOrNoMakerAtAllIsAnErrorNamingThePicture) {
    // 2 × 2 pixels need 16 bytes and this maker gives 12. The size is checked when the maker runs,
    // so building the picture succeeds.
    const Image wrong(
        2, 2, [] { return std::vector<uint8_t>(12, 255); }, "short");
    // Caught by hand because the message is checked too: it must hold the picture's name and the
    // size it got.
    try {
        (void)wrong.pixels();
        FAIL() << "no error";
    } catch (const ImageError& e) {
        EXPECT_NE(std::string(e.what()).find("\"short\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("12 bytes"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(wrong.holdsPixels()) << "nothing half made is kept";
    // A width of 0 and an empty maker are refused by the constructor, before any read.
    EXPECT_THROW(Image(
                     0, 2, [] { return std::vector<uint8_t>(); }, "flat"),
                 ImageError);
    EXPECT_THROW(Image(2, 2, Image::Maker{}, "none"), ImageError);
}

TEST(GeneratedPictures, TheShapesAreMadeWhenFirstRead) {
    const Image disc = Image::Disc(64);
    const Image ring = Image::Ring(64, 0.1f);
    EXPECT_TRUE(disc.isGenerated());
    EXPECT_FALSE(disc.holdsPixels());
    // This read runs the maker. At the centre the disc is opaque and the ring is open.
    EXPECT_EQ(disc.PixelAt(32, 32).a, 1.0f);
    EXPECT_EQ(ring.PixelAt(32, 32).a, 0.0f);
    // Two reads of the disc's state and one of its pixel still add up to a single make.
    EXPECT_EQ(disc.timesMade(), 1);
}

}  // namespace

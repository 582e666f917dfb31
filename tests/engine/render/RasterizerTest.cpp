// The off-screen rasterizer against what a graphics card would draw.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

using namespace Brindlewood::Engine;

namespace {

// A picture of `width` × 1 pixels of the given colours (bytes R, G, B, A).
Image Strip(std::vector<std::vector<uint8_t>> colours) {
    std::vector<uint8_t> rgba;
    for (const auto& c : colours) {
        rgba.insert(rgba.end(), c.begin(), c.end());
    }
    return Image(static_cast<int>(colours.size()), 1, std::move(rgba));
}

class Rasterizer : public ::testing::Test {
protected:
    std::unique_ptr<Renderer> target = Renderer::CreateOffscreen(8, 4);
    std::vector<uint8_t> Bytes(int x, int y) const {
        const Image frame = target->Capture();
        const uint8_t* p = &frame.pixels()[(static_cast<size_t>(y) * 8 + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(Rasterizer, APictureAtItsOwnSizeIsCopiedExactly) {
    const Image strip = Strip({{10, 20, 30, 255}, {200, 100, 50, 255}, {0, 255, 0, 255}});
    target->BeginFrame(Color::Black());
    target->DrawImage(strip, {2, 1, 3, 1}, Color::White());
    EXPECT_EQ(Bytes(2, 1), (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ(Bytes(3, 1), (std::vector<uint8_t>{200, 100, 50, 255}));
    EXPECT_EQ(Bytes(4, 1), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(Bytes(5, 1), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(Bytes(2, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
}

TEST_F(Rasterizer, ANegativeWidthMirrorsThePicture) {
    const Image strip = Strip({{255, 0, 0, 255}, {0, 0, 255, 255}});
    target->BeginFrame(Color::Black());
    target->DrawImage(strip, {6, 0, -4, 4}, Color::White());  // x 2..6, mirrored
    EXPECT_EQ(Bytes(2, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(Bytes(5, 3), (std::vector<uint8_t>{255, 0, 0, 255}));
}

TEST_F(Rasterizer, TransparentTexelsLeaveNoDarkFringeWhenStretched) {
    // A red pixel beside a transparent black one, stretched over 8 pixels onto white.
    const Image strip = Strip({{255, 0, 0, 255}, {0, 0, 0, 0}});
    target->BeginFrame(Color::White());
    target->DrawImage(strip, {0, 0, 8, 4}, Color::White());
    for (int x = 0; x < 8; ++x) {
        const std::vector<uint8_t> p = Bytes(x, 2);
        EXPECT_EQ(p[0], 255) << "x " << x << ": only red and white are mixed";
        EXPECT_EQ(p[1], p[2]) << "x " << x;
    }
    EXPECT_LT(Bytes(1, 2)[1], 30) << "red at its own side";
    EXPECT_GT(Bytes(6, 2)[1], 225) << "white at the other";
}

TEST_F(Rasterizer, TintAndClipApply) {
    const Image white = Strip({{255, 255, 255, 255}});
    target->BeginFrame(Color::Black());
    const Rect clip{0, 0, 4, 4};
    target->SetClip(&clip);
    target->DrawImage(white, {0, 0, 8, 4}, {1.0f, 0.5f, 0.0f, 0.5f});
    target->SetClip(nullptr);
    EXPECT_EQ(Bytes(1, 1), (std::vector<uint8_t>{128, 64, 0, 255}));
    EXPECT_EQ(Bytes(5, 1), (std::vector<uint8_t>{0, 0, 0, 255})) << "outside the clip";
}

// Several pixels are blended at a time and one-colour stretches are filled at once: a pixel
// must come out the same whichever pixel of its row the drawing starts from (here moved by a
// clip), whichever way the picture is mirrored.
TEST(RasterizerGrouping, APixelDoesNotDependOnWhereItsRowStarts) {
    // Soft edges, a one-colour middle with an odd texel in one row, transparent texels.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 9; ++x) {
            const bool middle = x >= 2 && x <= 6 && !(y == 1 && x == 4);
            const uint8_t alpha = middle ? 255 : static_cast<uint8_t>(x * 30 + y * 10);
            const uint8_t p[4] = {static_cast<uint8_t>(200 - x * 20), 180,
                                  static_cast<uint8_t>(x * 25), alpha};
            rgba.insert(rgba.end(), p, p + 4);
        }
    }
    const Image picture(9, 3, std::move(rgba));
    struct Case {
        const char* name;
        Rect destination;
        Color tint;
    };
    const Case cases[] = {
        {"stretched, opaque tint", {2, 1, 31.5f, 6}, Color::White()},
        {"stretched, see-through tint", {2, 1, 31.5f, 6}, {1.0f, 0.8f, 0.6f, 0.7f}},
        {"mirrored across", {33.5f, 1, -31.5f, 6}, {0.9f, 1.0f, 0.5f, 0.45f}},
        {"mirrored both ways", {30, 7, -28, -5}, Color::White()},
        {"shrunk", {2, 1, 7, 2}, {1.0f, 1.0f, 1.0f, 0.8f}},
    };
    constexpr int kWidth = 40;
    constexpr int kHeight = 8;
    constexpr int kCompareFrom = 6;  // right of every clip's edge
    for (const Case& c : cases) {
        std::vector<uint8_t> first;
        for (int clipStart = 0; clipStart < 4; ++clipStart) {
            auto target = Renderer::CreateOffscreen(kWidth, kHeight);
            target->BeginFrame({0.2f, 0.4f, 0.6f, 0.5f});
            const Rect clip{2.0f + static_cast<float>(clipStart), 0, kWidth, kHeight};
            target->SetClip(&clip);
            target->DrawImage(picture, c.destination, c.tint);
            const Image frame = target->Capture();
            std::vector<uint8_t> seen;
            for (int row = 0; row < kHeight; ++row) {
                const auto from = frame.pixels().begin() +
                                  (static_cast<ptrdiff_t>(row) * kWidth + kCompareFrom) * 4;
                seen.insert(seen.end(), from, from + (kWidth - kCompareFrom) * 4);
            }
            if (clipStart == 0) {
                first = seen;
            } else {
                EXPECT_EQ(seen, first) << c.name << ", clip from " << clip.x;
            }
        }
    }
}

}  // namespace

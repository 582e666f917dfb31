// The window's back end, drawn through SDL's renderer into a hidden window (the tests' video
// driver draws nowhere, so SDL's renderer works in software there).
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/GpuRenderBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

using namespace Brindlewood::Engine;

namespace {

// Gives each test a hidden 90 × 160 window of its own. The renderer owns its back end, while the
// window stays with the fixture.
class GpuBackend : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 90, 160, SDL_WINDOW_HIDDEN);
        // A failed assertion here skips the test's body but not TearDown, which is why TearDown
        // checks the window for null.
        ASSERT_NE(window, nullptr) << SDL_GetError();
        renderer = std::make_unique<Renderer>(std::make_unique<GpuRenderBackend>(window, false));
    }
    void TearDown() override {
        // The renderer draws into the window, so it has to go before the window does, and both
        // before the video subsystem is shut down.
        renderer.reset();
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static Image Coloured(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
        // Every byte starts at 255 and the loop writes only red, green and blue, so the picture is
        // opaque.
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
        }
        return Image(width, height, std::move(rgba), "coloured");
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(GpuBackend, DrawsFillsPicturesAndClipsIntoTheWindow) {
    const Image green = Coloured(2, 2, 0, 255, 0);
    const Rect clip{0, 0, 45, 160};
    renderer->BeginFrame(Color::Black());
    renderer->FillRect({0, 0, 10, 10}, {1, 0, 0, 1});
    renderer->DrawImage(green, {20, 20, 10, 10}, Color::White());
    renderer->DrawImage(green, {50, 50, 10, 10}, {0, 0, 1, 1});  // tinted: green × blue
    renderer->SetClip(&clip);
    // Spans x 40 to 60, but the clip ends at x 45, so only columns 40 to 44 are painted. That is
    // why (42, 105) is white and (50, 105) black.
    renderer->FillRect({40, 100, 20, 10}, Color::White());
    renderer->SetClip(nullptr);

    struct Case {
        int x, y;
        Color expected;
    };
    const Case cases[] = {
        {5, 5, {1, 0, 0, 1}},      {25, 25, {0, 1, 0, 1}},
        {55, 55, {0, 0, 0, 1}},    {70, 70, Color::Black()},
        {42, 105, Color::White()}, {50, 105, Color::Black()},  // beyond the clip
        {90, 0, Color::Clear()},                               // outside the window
    };
    for (const Case& c : cases) {
        EXPECT_EQ(renderer->PixelAt(c.x, c.y), c.expected) << c.x << ", " << c.y;
    }
    // The extra parentheses keep the macro from splitting the colour at its commas.
    EXPECT_EQ(renderer->Capture().PixelAt(25, 25), (Color{0, 1, 0, 1}));
    renderer->EndFrame();
}

TEST_F(GpuBackend, AResolutionBelowTheWindowsIsDrawnAtThatSize) {
    renderer->SetResolution(45, 80);
    // Drawing and reading back now use 45 × 80 coordinates, while the output keeps the window's
    // width.
    EXPECT_EQ(renderer->width(), 45);
    EXPECT_EQ(renderer->height(), 80);
    EXPECT_EQ(renderer->outputWidth(), 90);
    renderer->BeginFrame(Color::Black());
    renderer->FillRect({0, 0, 45, 40}, Color::White());
    // The fill covers rows 0 to 39, so these two reads sit on either side of its lower edge.
    EXPECT_EQ(renderer->PixelAt(44, 39), Color::White());
    EXPECT_EQ(renderer->PixelAt(44, 40), Color::Black());
    EXPECT_EQ(renderer->Capture().width(), 45);
    renderer->EndFrame();

    // Zero by zero returns to the window's own size.
    renderer->SetResolution(0, 0);
    EXPECT_EQ(renderer->width(), 90);
}

TEST_F(GpuBackend, AGeneratedPictureLetsGoOfItsPixelsOnceUploadedAndStillDraws) {
    const Image green(
        2, 2, [] { return Coloured(2, 2, 0, 255, 0).pixels(); }, "green");
    // The second frame draws from what was uploaded in the first, without running the maker again.
    for (int frame = 0; frame < 2; ++frame) {
        renderer->BeginFrame(Color::Black());
        renderer->DrawImage(green, {20, 20, 10, 10}, Color::White());
        EXPECT_EQ(renderer->PixelAt(25, 25), (Color{0, 1, 0, 1})) << "frame " << frame;
        EXPECT_FALSE(green.holdsPixels()) << "the card has them";
        renderer->EndFrame();
    }
    EXPECT_EQ(green.timesMade(), 1);
    // Drawing needs no pixels in memory, but reading one does, so this call runs the maker a
    // second time.
    EXPECT_EQ(green.PixelAt(1, 1), (Color{0, 1, 0, 1})) << "made again to be read";
    EXPECT_EQ(green.timesMade(), 2);
}

TEST_F(GpuBackend, APictureThatChangesSizeIsUploadedAgainAndOutlivesTheRenderer) {
    Image picture = Coloured(2, 2, 255, 0, 0);
    renderer->BeginFrame(Color::Black());
    renderer->DrawImage(picture, {0, 0, 10, 10}, Color::White());
    // The same Image object takes on new content of another shape, so the copy uploaded for 2 × 2
    // no longer fits.
    picture = Coloured(4, 1, 0, 0, 255);
    renderer->DrawImage(picture, {0, 0, 10, 10}, Color::White());
    EXPECT_EQ(renderer->PixelAt(5, 5), (Color{0, 0, 1, 1}));
    // Still one upload: the new one takes the old one's place and doesn't add to it.
    EXPECT_EQ(renderer->uploadedCount(), 1u);

    // The renderer goes first; the picture's later life touches nothing of it (the sanitizer
    // build would stop on a texture freed twice or after its renderer).
    renderer.reset();
    // Changing, moving and finally destroying the picture all happen with no renderer left.
    // TearDown's own reset then finds nothing to do.
    picture.SetPixels(1, 1, {1, 2, 3, 4});
    Image moved = std::move(picture);
    EXPECT_EQ(moved.width(), 1);
}

}  // namespace

// Rendered text as a picture: drawn, let go of by the renderer, and rendered again the same,
// also once its font has gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"

using namespace Brindlewood::Engine;

namespace {

TEST(RenderedText, IsLetGoOfOnceUploadedAndRenderedAgainTheSameEvenWithoutItsFont) {
    const Resources resources(TESSELLON_TEST_ASSETS_DIR);
    auto font = std::make_unique<Font>(resources, Font::kBold);
    const Image text = font->Render("SCORE 120\nbest 900", 40, 0, 2);
    ASSERT_FALSE(text.empty());
    EXPECT_TRUE(text.holdsPixels()) << "rendered at once";
    const std::vector<uint8_t> rendered = text.pixels();

    auto renderer = Renderer::CreateOffscreen(text.width(), text.height());
    renderer->BeginFrame(Color::Clear());
    renderer->DrawImage(text,
                        {0, 0, static_cast<float>(text.width()), static_cast<float>(text.height())},
                        Color::White());
    EXPECT_FALSE(text.holdsPixels()) << "the renderer has its own copy";

    font.reset();
    EXPECT_EQ(text.pixels(), rendered);
    EXPECT_EQ(text.timesMade(), 1);
}

}  // namespace

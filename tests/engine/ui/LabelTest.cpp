/*
 * Checks when a label's text is rendered anew and where its ink lands. Each test changes the
 * label, runs frames through the offscreen renderer, then reads either the label's render count or
 * the picture's pixels. Changes show up only after a frame, so every check follows a RunFrame.
 */
#include <memory>

#include "UiFixture.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Label.h"

namespace UiTest {
namespace {

// Labels drawn into a 270 × 480 picture: a quarter of the canvas.
class LabelTest : public UiFixture {
protected:
    LabelTest() {
        renderer = Renderer::CreateOffscreen(270, 480);
        loop->SetRenderer(renderer.get());
        SceneObject& o = scene->CreateObject("Score", canvas);
        o.SetLocalPosition({540, 960, 0});
        label = &o.AddBehaviour<Label>();
        // The box spans canvas x 40 to 1040 around its centre at 540. At a quarter scale that is
        // 10 to 260 in the picture.
        label->SetSize({1000, 200});
        label->SetFontSize(120);
        label->SetText("1200");
    }

    // The leftmost and rightmost columns of the picture with ink.
    std::pair<int, int> InkColumns() const {
        // The start values lie outside the picture, so a picture without ink gives {270, -1}, and
        // that fails the bounds of every alignment case.
        int left = 270;
        int right = -1;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 270; ++x) {
                if (renderer->PixelAt(x, y).r > 0.5f) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        return {left, right};
    }

    std::unique_ptr<Renderer> renderer;
    Label* label = nullptr;
};

TEST_F(LabelTest, TextIsRenderedOnceAndAgainOnlyWhenItChanges) {
    loop->RunFrame(0.1f);
    EXPECT_EQ(label->renderCount(), 1);

    // Colour, alpha and position are applied when drawn: no new rendering.
    label->SetColor({1, 0, 0, 0.5f});
    label->object().SetLocalPosition({500, 900, 0});
    // Setting the text it already has is not a change and costs no rendering.
    label->SetText("1200");
    for (int i = 0; i < 5; ++i) {
        loop->RunFrame(0.1f);
    }
    EXPECT_EQ(label->renderCount(), 1);

    label->SetText("1250");
    loop->RunFrame(0.1f);
    // The second frame shows that the new text is rendered once and then reused: the count rises
    // by one, not two.
    loop->RunFrame(0.1f);
    EXPECT_EQ(label->renderCount(), 2);

    label->SetFontSize(60);
    loop->RunFrame(0.1f);
    EXPECT_EQ(label->renderCount(), 3);
    label->SetBold(true);
    loop->RunFrame(0.1f);
    EXPECT_EQ(label->renderCount(), 4);
}

TEST_F(LabelTest, AnInvisibleLabelIsNotRendered) {
    label->SetAlpha(0.0f);
    loop->RunFrame(0.1f);
    EXPECT_EQ(label->renderCount(), 0);
    // Deactivated before the alpha is restored, so no frame sees the label both active and
    // visible. The count of 0 therefore covers each reason for skipping it separately.
    label->object().SetActive(false);
    label->SetAlpha(1.0f);
    loop->RunFrame(0.1f);
    EXPECT_EQ(label->renderCount(), 0);
}

TEST_F(LabelTest, TextSitsWhereItsAlignmentPutsIt) {
    struct AlignCase {
        TextAlign alignment;
        int minLeft, maxLeft, minRight, maxRight;  // in target pixels; the box is x 10..260
    };
    // A bound of 0 or 270 leaves that side open. Left and right alignment pin only the edge they
    // govern, within a few pixels of the box.
    const AlignCase cases[] = {
        {TextAlign::Left, 10, 14, 0, 270},
        {TextAlign::Center, 0, 270, 0, 270},
        {TextAlign::Right, 0, 270, 255, 260},
    };
    for (const AlignCase& c : cases) {
        label->SetAlignment(c.alignment);
        loop->RunFrame(0.1f);
        auto [left, right] = InkColumns();
        EXPECT_GE(left, c.minLeft) << static_cast<int>(c.alignment);
        EXPECT_LE(left, c.maxLeft) << static_cast<int>(c.alignment);
        EXPECT_GE(right, c.minRight) << static_cast<int>(c.alignment);
        EXPECT_LE(right, c.maxRight) << static_cast<int>(c.alignment);
        if (c.alignment == TextAlign::Center) {
            // The middle of the box is (10 + 260) / 2 = 135. The tolerance allows for glyphs whose
            // ink is not symmetric.
            EXPECT_NEAR((left + right) / 2.0, 135.0, 3.0) << "centred";
        }
    }
}

}  // namespace
}  // namespace UiTest

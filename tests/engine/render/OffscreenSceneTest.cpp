// A small scene drawn off screen, checked pixel by pixel where it matters: the letterbox,
// sprites (tint, alpha, sorting order), particles, the interface over the world, an
// interface group at half alpha, and text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"

using namespace Brindlewood::Engine;
namespace fs = std::filesystem;

namespace {

// Three different channels, none of them black, so the background can be told from the bars and a
// swapped channel shows up.
constexpr Color kBackground{0.1f, 0.2f, 0.3f, 1.0f};
// Three steps of an 8-bit channel, to leave room for rounding when colours are blended and stored.
constexpr float kTolerance = 3.0f / 255.0f;

::testing::AssertionResult Near(Color actual, Color expected) {
    // Alpha is not compared, so expected colours may leave it out.
    const bool near = std::fabs(actual.r - expected.r) <= kTolerance &&
                      std::fabs(actual.g - expected.g) <= kTolerance &&
                      std::fabs(actual.b - expected.b) <= kTolerance;
    if (near) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
           << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// The expected result of blending: white at 0.5 over the background gives (0.55, 0.6, 0.65).
Color Over(Color top, float alpha, Color under) {
    return Lerp(under, top, alpha);
}

// A 300 × 480 picture: the 1080 × 1920 canvas drawn at a quarter of its size, with bars of
// 15 pixels left and right. The camera shows 100 canvas pixels (25 target pixels) per unit,
// world (0, 0) at the canvas centre.
class RenderOffscreen : public ::testing::Test {
protected:
    // The folder is a parameter so that a derived fixture can run the same scene on other
    // resources.
    explicit RenderOffscreen(const fs::path& resources = TESSELLON_TEST_ASSETS_DIR)
        : services(HeadlessServicesOptions::WithResources(resources)) {
        renderer = Renderer::CreateOffscreen(300, 480);
        scene = std::make_unique<Scene>(services);
        loop = std::make_unique<FrameLoop>(*scene);
        // The loop gets a plain pointer; the fixture keeps ownership, so the renderer has to
        // outlive the loop.
        loop->SetRenderer(renderer.get());
        auto& camera = scene->CreateObject("Camera").AddBehaviour<Camera>();
        // Half the visible height: 2 × 9.6 units at 100 canvas pixels each are the 1920 of the
        // canvas.
        camera.SetOrthographicSize(9.6f);
        camera.SetBackgroundColor(kBackground);
    }
    // Loop and scene go first, while the renderer and the services they work with still exist.
    ~RenderOffscreen() override {
        loop.reset();
        scene.reset();
    }

    SpriteRenderer& Sprite(const char* name, Vector3 position, Color color, int order = 0,
                           SceneObject* parent = nullptr) {
        SceneObject& o = scene->CreateObject(name, parent);
        o.SetLocalPosition(position);
        // Doubles the solid square to 2 units a side, 50 target pixels, reaching one unit from its
        // centre each way.
        o.SetLocalScale({2.0f, 2.0f, 1.0f});
        auto& sprite = o.AddBehaviour<SpriteRenderer>();
        sprite.SetImage(&scene->services().shapes.Solid());
        sprite.SetColor(color);
        sprite.SetSortingOrder(order);
        return sprite;
    }

    // Target pixel of a world point / of a canvas point.
    static Vector2 World(float x, float y) {
        // World y points up and target y down, hence the minus. World (-2, 4) lands at x = 15 +
        // 340 × 0.25 = 100 and y = 560 × 0.25 = 140.
        return {15.0f + (540.0f + x * 100.0f) * 0.25f, (960.0f - y * 100.0f) * 0.25f};
    }
    // Canvas y already points down, so it is only scaled. Canvas (340, 560) gives (100, 140), the
    // same pixel as world (-2, 4).
    static Vector2 CanvasPoint(float x, float y) { return {15.0f + x * 0.25f, y * 0.25f}; }
    Color At(Vector2 p) const {
        return renderer->PixelAt(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    HeadlessServices services;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<FrameLoop> loop;
};

TEST_F(RenderOffscreen, TheCanvasIsLetterboxedAndFilledWithTheCameraBackground) {
    loop->RunFrame(1.0f / 60.0f);
    // The bars cover columns 0 to 14 and 285 to 299. These two reads fall inside them, and the
    // next two just inside the canvas, near opposite corners.
    EXPECT_TRUE(Near(renderer->PixelAt(7, 240), Color::Black())) << "left bar";
    EXPECT_TRUE(Near(renderer->PixelAt(292, 240), Color::Black())) << "right bar";
    EXPECT_TRUE(Near(renderer->PixelAt(16, 1), kBackground));
    EXPECT_TRUE(Near(renderer->PixelAt(283, 478), kBackground));
}

TEST_F(RenderOffscreen, SpritesAreTintedBlendedAndDrawnBySortingOrder) {
    Sprite("Red", {-2, 4, 0}, {1, 0, 0, 1});
    // Made first but drawn later: the higher sorting order covers the blue one.
    Sprite("Green", {2, 4, 0}, {0, 1, 0, 1}, 1);
    Sprite("Blue", {2, 4, 0}, {0, 0, 1, 1}, 0);
    Sprite("Half white", {0, 0, 0}, {1, 1, 1, 0.5f});
    // Off to the side: a sprite on a layer the camera does not see.
    Sprite("Hidden", {-2, -4, 0}, {1, 1, 0, 1}).object().SetLayer(5);
    // Every layer but number 5 stays visible.
    scene->mainCamera()->SetCullingMask(~(1u << 5));
    loop->RunFrame(1.0f / 60.0f);

    EXPECT_TRUE(Near(At(World(-2, 4)), {1, 0, 0}));
    EXPECT_TRUE(Near(At(World(2, 4)), {0, 1, 0}));
    EXPECT_TRUE(Near(At(World(0, 0)), Over(Color::White(), 0.5f, kBackground)));
    EXPECT_TRUE(Near(At(World(-2, -4)), kBackground)) << "culled by the camera's mask";
    // 1.5 units above the centre, while the square ends at 1.
    EXPECT_TRUE(Near(At(World(-2, 5.5f)), kBackground)) << "the red square is 2 units wide";
}

TEST_F(RenderOffscreen, ParticlesAreDrawnWhereTheyWereEmitted) {
    SceneObject& o = scene->CreateObject("Sparks");
    o.SetLocalPosition({-2, -4, 0});
    auto& sparks = o.AddBehaviour<ParticleSystem>();
    sparks.SetStartColor(MinMaxColor::Constant({1, 1, 0, 1}));
    // No speed and a long life keep the particles at the emitter, and a rate of 0 leaves the burst
    // as the only source, so the count is exact.
    sparks.SetStartSpeed(MinMaxFloat::Constant(0.0f));
    sparks.SetStartSize(MinMaxFloat::Constant(1.0f));
    sparks.SetStartLifetime(MinMaxFloat::Constant(10.0f));
    sparks.SetEmissionRate(0.0f);
    sparks.SetBurstCount(3);
    loop->RunFrame(1.0f / 60.0f);
    EXPECT_EQ(sparks.particleCount(), 3);
    EXPECT_TRUE(Near(At(World(-2, -4)), {1, 1, 0}));
    // 0.7 units above the centre, past the half unit a particle reaches.
    EXPECT_TRUE(Near(At(World(-2, -3.3f)), kBackground)) << "a particle is one unit across";
}

TEST_F(RenderOffscreen, TheInterfaceIsDrawnOverTheWorldAndAGroupAtHalfAlphaFadesItsContent) {
    // An order of 100 shows that a high sorting order does not lift a sprite above the interface.
    Sprite("Red", {-2, 4, 0}, {1, 0, 0, 1}, 100);
    SceneObject& canvas = scene->CreateObject("Canvas");
    canvas.AddBehaviour<Canvas>();

    SceneObject& cover = scene->CreateObject("Cover", &canvas);
    cover.SetLocalPosition({340, 560, 0});  // right over the red sprite
    auto& coverImage = cover.AddBehaviour<UIImage>();
    // The cover spans canvas x 320 to 360, so the read at 360 falls just past it, on the sprite,
    // which reaches to 440.
    coverImage.SetSize({40, 40});
    coverImage.SetColor({1, 0, 1, 1});

    SceneObject& panel = scene->CreateObject("Panel", &canvas);
    panel.AddBehaviour<CanvasGroup>().SetAlpha(0.5f);
    SceneObject& plate = scene->CreateObject("Plate", &panel);
    plate.SetLocalPosition({540, 1600, 0});
    auto& plateImage = plate.AddBehaviour<UIImage>();
    plateImage.SetSize({200, 200});
    plateImage.SetImage(&scene->services().shapes.Solid());
    SceneObject& inner = scene->CreateObject("Inner", &plate);
    // The plate spans canvas y 1500 to 1700 and this square 1640 to 1680. So 1560 shows the plate
    // alone, 1660 both, and 1730 neither.
    inner.SetLocalPosition({0, 60, 0});  // inside the plate, 60 pixels lower
    auto& innerImage = inner.AddBehaviour<UIImage>();
    innerImage.SetSize({40, 40});
    innerImage.SetColor({0, 0, 0, 1});
    loop->RunFrame(1.0f / 60.0f);

    EXPECT_TRUE(Near(At(CanvasPoint(340, 560)), {1, 0, 1})) << "the interface covers the world";
    EXPECT_TRUE(Near(At(CanvasPoint(360, 560)), {1, 0, 0})) << "next to the cover, the sprite";
    const Color halfWhite = Over(Color::White(), 0.5f, kBackground);
    EXPECT_TRUE(Near(At(CanvasPoint(540, 1560)), halfWhite));
    // The group's alpha applies to each drawable in turn: black at half over the already blended
    // plate gives about (0.28, 0.3, 0.33). Fading the finished group as one picture would give
    // (0.05, 0.1, 0.15).
    EXPECT_TRUE(Near(At(CanvasPoint(540, 1660)), Over(Color::Black(), 0.5f, halfWhite)))
        << "a child of the group is faded as well";
    EXPECT_TRUE(Near(At(CanvasPoint(540, 1730)), kBackground)) << "below the plate";
}

TEST_F(RenderOffscreen, TextIsDrawnInItsColourInsideItsRectangle) {
    SceneObject& canvas = scene->CreateObject("Canvas");
    canvas.AddBehaviour<Canvas>();
    SceneObject& title = scene->CreateObject("Title", &canvas);
    title.SetLocalPosition({540, 400, 0});
    auto& label = title.AddBehaviour<Label>();
    label.SetSize({1000, 300});
    label.SetFontSize(200);
    label.SetBold(true);
    label.SetText("HELLO");
    label.SetColor({1, 1, 0, 1});
    loop->RunFrame(1.0f / 60.0f);

    // Rectangle of the label in target pixels: x 30..280, y 62..138.
    int ink = 0;
    int yellow = 0;
    int outside = 0;
    for (int y = 0; y < 480; ++y) {
        // Starts and ends at the canvas edges, because the black bars differ from the background
        // and would count as drawn.
        for (int x = 15; x < 285; ++x) {
            const Color c = renderer->PixelAt(x, y);
            const bool drawn = !Near(c, kBackground);
            const bool inRect = x >= 30 && x < 280 && y >= 62 && y < 138;
            if (drawn && inRect) {
                ++ink;
                // Counted apart from the ink, since the smoothed edges of glyphs mix with the
                // background and match neither colour.
                yellow += Near(c, {1, 1, 0}) ? 1 : 0;
            }
            outside += drawn && !inRect ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 1000) << "five bold capitals 50 pixels high";
    EXPECT_GT(yellow, 500) << "the body of the glyphs has the label's colour";
    EXPECT_EQ(outside, 0);
}

TEST_F(RenderOffscreen, AFrameIsSavedAsPngAndReadsBackTheSame) {
    Sprite("Red", {-2, 4, 0}, {1, 0, 0, 1});
    loop->RunFrame(1.0f / 60.0f);
    std::string pattern = (fs::temp_directory_path() / "tessellon-png-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real path
    // only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    renderer->SavePng(folder / "frame.png");

    Image saved = Image::Load(Resources(folder), "frame.png");
    Image drawn = renderer->Capture();
    ASSERT_EQ(saved.width(), 300);
    ASSERT_EQ(saved.height(), 480);
    // Compared byte for byte, without the tolerance used elsewhere: PNG loses nothing.
    EXPECT_EQ(saved.pixels(), drawn.pixels());
    // The subfolder was not created, so saving there must throw and not pass silently.
    EXPECT_THROW(renderer->SavePng(folder / "missing" / "frame.png"), ImageError);
    fs::remove_all(folder);
}

// Resources without the fonts.
class RenderOffscreenWithoutFonts : public RenderOffscreen {
protected:
    // The temporary folder stands in as a resource folder that is expected to hold no fonts, so
    // the label fails when it is drawn.
    RenderOffscreenWithoutFonts() : RenderOffscreen(fs::temp_directory_path()) {}
};

TEST_F(RenderOffscreenWithoutFonts, ADrawableThatFailsIsLoggedOnceAndTheRestIsDrawn) {
    Sprite("Red", {-2, 4, 0}, {1, 0, 0, 1});
    SceneObject& canvas = scene->CreateObject("Canvas");
    canvas.AddBehaviour<Canvas>();
    scene->CreateObject("Title", &canvas).AddBehaviour<Label>().SetText("HELLO");
    // Starts once the scene is set up, so the errors counted come from the frames alone.
    LogCapture log;
    // Several frames, because the failure comes back in each one while only the first may be
    // logged.
    for (int i = 0; i < 5; ++i) {
        loop->RunFrame(1.0f / 60.0f);
    }
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("fonts/DejaVuSans.ttf"), std::string::npos) << log.errors()[0];
    // Read after the fifth frame: the sprite is still drawn although the label keeps failing.
    EXPECT_TRUE(Near(At(World(-2, 4)), {1, 0, 0}));
}

}  // namespace

/*
 * Checks how window pixels become world points and how points and rays find box colliders. The
 * fixture builds a scene with one camera, and the tests add square tiles or boxes to it. A touch
 * goes from pixel to world through the camera, which allows for the bars of a letterboxed window,
 * and then to Physics2D together with the scene. The last test covers how the scene picks its main
 * camera.
 */
#include "SceneTestSupport.h"
#include "engine/core/Screen.h"
#include "engine/scene/BoxCollider2D.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Physics2D.h"

namespace SceneTest {
namespace {

class RaycastTest : public SceneFixture {
protected:
    // The base fixture has already built the scene when this runs. The camera sits off the origin
    // in x and y, so a conversion that left out its position would give wrong points.
    RaycastTest() {
        SceneObject& cameraObject = scene->CreateObject("Main Camera");
        cameraObject.SetLocalPosition({1, -2, -10});
        camera = &cameraObject.AddBehaviour<Camera>();
    }

    // A square tile of side `size` with a unit collider, as the grid makes them.
    SceneObject& Tile(const char* name, Vector2 centre, float size) {
        SceneObject& tile = scene->CreateObject(name);
        tile.SetLocalPosition({centre.x, centre.y, 0});
        tile.SetLocalScale({size, size, 1});
        tile.AddBehaviour<BoxCollider2D>();
        return tile;
    }

    Camera* camera = nullptr;
};

// The name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores. Pixels count down from the window's top left corner, while world y grows upwards.
struct ScreenCase {
    const char* name;
    Vector2 window;
    Vector2 pixel;
    Vector2 world;
};

class ScreenToWorldTest : public RaycastTest, public ::testing::WithParamInterface<ScreenCase> {};

// Camera at (1, -2), orthographic size 5: the canvas shows x in [1 - 2.8125, 1 + 2.8125] and
// y in [-7, 3].
TEST_P(ScreenToWorldTest, AWindowPixelMapsToThePlanePointUnderItThroughTheLetterboxing) {
    const ScreenCase& c = GetParam();
    Vector3 world = camera->ScreenToWorldPoint({c.pixel.x, c.pixel.y, 0}, c.window);
    EXPECT_NEAR(world.x, c.world.x, 1e-4f);
    EXPECT_NEAR(world.y, c.world.y, 1e-4f);
    EXPECT_EQ(world.z, 0.0f);
    // The way back is measured in pixels, hence the looser tolerance: at 100 pixels a unit, 1e-4
    // units are 1e-2 pixels.
    Vector3 back = camera->WorldToScreenPoint({c.world.x, c.world.y, 0}, c.window);
    EXPECT_NEAR(back.x, c.pixel.x, 1e-2f);
    EXPECT_NEAR(back.y, c.pixel.y, 1e-2f);
}

// A 1000 by 1000 window shows the 10 units of height at 100 pixels a unit, so the 5.625 units of
// width take 562.5 pixels and a side bar takes (1000 - 562.5) / 2 = 218.75. Pixel x 0 lies in a
// bar and is not clamped to the view: 1 + (0 - 500) / 100 = -4.
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenToWorldTest,
    ::testing::Values(
        ScreenCase{"CanvasSizeCentre", {1080, 1920}, {540, 960}, {1, -2}},
        ScreenCase{"CanvasSizeTopLeft", {1080, 1920}, {0, 0}, {-1.8125f, 3}},
        ScreenCase{"CanvasSizeBottomRight", {1080, 1920}, {1080, 1920}, {3.8125f, -7}},
        ScreenCase{"HalfSizeTopLeft", {540, 960}, {0, 0}, {-1.8125f, 3}},
        ScreenCase{"SquareWindowBarsLeftAndRight", {1000, 1000}, {218.75f, 0}, {-1.8125f, 3}},
        ScreenCase{"SquareWindowCentre", {1000, 1000}, {500, 500}, {1, -2}},
        ScreenCase{"TallWindowBarsTopAndBottom", {1080, 2400}, {0, 240}, {-1.8125f, 3}},
        ScreenCase{"TallWindowCentre", {1080, 2400}, {540, 1200}, {1, -2}},
        ScreenCase{"PointInABarLiesOutsideTheView", {1000, 1000}, {0, 500}, {-4, -2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, WithoutAWindowSizeTheScenesScreenIsUsed) {
    services.screen.SetWindowSize(540, 960);
    Vector3 world = camera->ScreenToWorldPoint({270, 480, 0});
    EXPECT_NEAR(world.x, 1, 1e-5f);
    EXPECT_NEAR(world.y, -2, 1e-5f);
}

TEST_F(RaycastTest, ATouchHitsTheTileUnderItAndMissesGapsAndHiddenTiles) {
    // Three tiles of 0.9 with gaps of 0.15, as a 3-wide grid row.
    SceneObject& left = Tile("Left", {-0.05f, -2}, 0.9f);
    SceneObject& middle = Tile("Middle", {1, -2}, 0.9f);
    SceneObject& right = Tile("Right", {2.05f, -2}, 0.9f);
    const Vector2 window{1000, 1000};  // letterboxed

    // Goes from world to pixel and back first, so a hit also needs both camera conversions to
    // agree. The zero direction turns the ray into a test of one point. Returns null on a miss.
    auto hitAt = [&](Vector2 worldPoint) -> SceneObject* {
        Vector3 pixel = camera->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0}, window);
        Vector3 back = camera->ScreenToWorldPoint({pixel.x, pixel.y, 0}, window);
        RaycastHit2D hit = Physics2D::Raycast(*scene, back.xy(), {0, 0});
        return hit ? &hit.collider->object() : nullptr;
    };
    // The tiles span x [-0.5, 0.4], [0.55, 1.45] and [1.6, 2.5], and y [-2.45, -1.55].
    EXPECT_EQ(hitAt({1, -2}), &middle);
    EXPECT_EQ(hitAt({1.44f, -1.56f}), &middle) << "inside near the corner";
    EXPECT_EQ(hitAt({0.475f, -2}), nullptr) << "in the gap";
    EXPECT_EQ(hitAt({-0.05f, -2.4f}), &left);
    EXPECT_EQ(hitAt({2.05f, -1.0f}), nullptr) << "above the row";

    right.SetActive(false);
    EXPECT_EQ(hitAt({2.05f, -2}), nullptr) << "hidden tiles are not hit";
    right.SetActive(true);
    EXPECT_EQ(hitAt({2.05f, -2}), &right);
    // The tile was shown again first, so this miss can come from the collider alone.
    right.GetBehaviour<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(hitAt({2.05f, -2}), nullptr) << "a disabled collider is not hit";
}

// The parent's scale of 2 puts the child at x 2 and doubles the box to 2 by 1 and its offset to
// 0.5. The centre is then at 2.5, so the box spans x [1.5, 3.5] and y [-0.5, 0.5]; the bounds' x
// and y are its low corner.
TEST_F(RaycastTest, TheColliderBoxFollowsSizeOffsetAndWorldScale) {
    SceneObject& parent = scene->CreateObject("Parent");
    parent.SetLocalScale({2, 2, 1});
    SceneObject& child = scene->CreateObject("Child", &parent);
    child.SetLocalPosition({1, 0, 0});
    BoxCollider2D& box = child.AddBehaviour<BoxCollider2D>();
    box.SetSize({1, 0.5f});
    box.SetOffset({0.25f, 0});
    Rect bounds = box.worldBounds();
    EXPECT_FLOAT_EQ(bounds.x, 1.5f);
    EXPECT_FLOAT_EQ(bounds.y, -0.5f);
    EXPECT_FLOAT_EQ(bounds.width, 2.0f);
    EXPECT_FLOAT_EQ(bounds.height, 1.0f);
    EXPECT_EQ(Physics2D::OverlapPoint(*scene, {3.4f, 0.4f}), &box);
    EXPECT_EQ(Physics2D::OverlapPoint(*scene, {3.6f, 0}), nullptr);
}

// Tile places its object at z 0, so the depth is set afterwards. The lowest z wins; with the front
// tile hidden, the two at z 1 tie and the later one wins. The last mask clears bit 5, which leaves
// out the newest tile and uncovers the back one.
TEST_F(RaycastTest, OverlappingCollidersResolveToTheNearestThenTheNewest) {
    SceneObject& back = Tile("Back", {0, 0}, 2);
    back.SetLocalPosition({0, 0, 1});
    SceneObject& front = Tile("Front", {0, 0}, 2);
    front.SetLocalPosition({0, 0, -1});
    SceneObject& newest = Tile("Newest", {0, 0}, 2);
    newest.SetLocalPosition({0, 0, 1});
    EXPECT_EQ(&Physics2D::OverlapPoint(*scene, {0, 0})->object(), &front);
    front.SetActive(false);
    EXPECT_EQ(&Physics2D::OverlapPoint(*scene, {0, 0})->object(), &newest);
    newest.SetLayer(5);
    EXPECT_EQ(&Physics2D::OverlapPoint(*scene, {0, 0}, ~(1u << 5))->object(), &back);
}

TEST_F(RaycastTest, ARayWithADirectionHitsTheFirstBoxAlongIt) {
    Tile("Near", {3, 0}, 1);
    Tile("Far", {6, 0}, 1);
    RaycastHit2D hit = Physics2D::Raycast(*scene, {0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name(), "Near");
    // The near box begins at 3 - 0.5 = 2.5, which a ray of length 2 does not reach.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-5f);
    EXPECT_FALSE(Physics2D::Raycast(*scene, {0, 0}, {1, 0}, 2.0f)) << "beyond the length";
    EXPECT_FALSE(Physics2D::Raycast(*scene, {0, 0}, {0, 1}));
}

TEST_F(RaycastTest, TheMainCameraIsTheEnabledOneMarkedMain) {
    EXPECT_EQ(scene->mainCamera(), camera);
    Camera& second = scene->CreateObject("Second").AddBehaviour<Camera>();
    camera->SetMain(false);
    second.SetMain(false);
    EXPECT_EQ(scene->mainCamera(), camera) << "none marked: the first enabled";
    second.SetMain(true);
    EXPECT_EQ(scene->mainCamera(), &second);
    // An inactive object rules out its camera although it is marked, and the unmarked first camera
    // takes over again.
    second.object().SetActive(false);
    EXPECT_EQ(scene->mainCamera(), camera);
}

}  // namespace
}  // namespace SceneTest

/*
 * Checks how touches and mouse presses, given in window pixels, become touch-down marks on tile
 * entities. Each test feeds raw events into the headless input service, then runs a frame in which
 * one system turns them into input entities and the next casts those through the camera onto the
 * tiles' colliders. The two systems meet only in the contexts, so their order matters. Cleanup is
 * ticked separately and has to drop both the input entities and the marks.
 */
#include <gtest/gtest.h>

#include "../support/Fixture.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/BoxCollider2D.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/input/CleanupInputSystem.h"
#include "game/input/EmitInputSystem.h"
#include "game/input/TouchDownRaycastSystem.h"

using namespace TestSupport;

namespace {

// The default 1080 x 1920 window showing the canvas unscaled; the camera sees 10 units of height,
// so one world unit is 192 pixels and the window's centre (540, 960) is the world origin.
class TouchInput : public GameFixture, public ::testing::Test {
protected:
    TouchInput() {
        scene.Load([&] {
            auto& cam = scene.CreateObject("Main Camera");
            camera = &cam.AddBehaviour<Engine::Camera>();
            camera->SetOrthographicSize(5.0f);
            left = Tile("left", -1.0f);
            right = Tile("right", 1.0f);
        });
        scene.BeginFrame();
        scene.RunPendingStarts();
        // Built here rather than as a plain member because it takes the camera pointer, which is
        // null until the scene has loaded.
        raycast = std::make_unique<TouchDownRaycastSystem>(contexts, camera);
    }
    GameEntity* Tile(const char* name, float x) {
        auto& obj = scene.CreateObject(name);
        obj.SetLocalPosition({x, 0.0f, 0.0f});
        obj.SetLocalScale({0.9f, 0.9f, 1.0f});
        // Scaled by 0.9, the unit box reaches 0.45 to each side: the left tile spans x -1.45 to
        // -0.55 and the right one 0.55 to 1.45, which leaves a gap around x 0.
        obj.AddBehaviour<Engine::BoxCollider2D>().SetSize({1.0f, 1.0f});
        GameEntity* e = game.CreateEntity();
        obj.Link(e);
        objects.push_back(&obj);
        return e;
    }
    void Frame() {
        Tick(emit);
        Tick(*raycast);
    }
    Engine::Vector2 Pixel(float worldX, float worldY) {
        // Window y runs downwards, so world y is subtracted: (-1, 0.2) becomes pixel (348, 921.6).
        return {540.0f + worldX * 192.0f, 960.0f - worldY * 192.0f};
    }

    // Declared ahead of the scene, emit and input, which are built from it: members are
    // initialised in declaration order.
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    Engine::Camera* camera = nullptr;
    GameEntity* left = nullptr;
    GameEntity* right = nullptr;
    std::vector<Engine::SceneObject*> objects;
    EmitInputSystem emit{contexts, services.input};
    std::unique_ptr<TouchDownRaycastSystem> raycast;
    CleanupInputSystem cleanup{contexts};
    Engine::Input& input = services.input;
};

}  // namespace

TEST_F(TouchInput, TouchesThatBeginMarkTheTilesUnderThemForOneFrame) {
    input.SetTouchSupported(true);
    input.BeginFrame();
    input.TouchBegan(1, Pixel(-1.0f, 0.2f));
    input.TouchBegan(2, Pixel(1.3f, -0.3f));
    input.TouchBegan(3, Pixel(-0.9f, -0.1f));  // a second finger on the same tile
    Frame();
    EXPECT_EQ(contexts.input.count(), 3);
    EXPECT_TRUE(left->isTouchDownHit());
    EXPECT_TRUE(right->isTouchDownHit());
    Tick(cleanup);
    EXPECT_EQ(contexts.input.count(), 0);
    EXPECT_FALSE(left->isTouchDownHit());

    input.BeginFrame();  // the fingers stay down: nothing begins
    Frame();
    EXPECT_EQ(contexts.input.count(), 0);
    EXPECT_FALSE(left->isTouchDownHit());
}

TEST_F(TouchInput, GapsAndHiddenTilesAreNotHit) {
    input.SetTouchSupported(true);
    // The right tile, since the constructor makes it second. Its entity lives on, so the mark can
    // still be checked.
    objects[1]->SetActive(false);
    input.BeginFrame();
    input.TouchBegan(1, Pixel(0.0f, 0.0f));  // between the tiles
    input.TouchBegan(2, Pixel(1.0f, 0.0f));  // on the hidden one
    Frame();
    EXPECT_FALSE(left->isTouchDownHit());
    EXPECT_FALSE(right->isTouchDownHit());
}

TEST_F(TouchInput, TheMouseStandsInForTheFingerOnlyWithoutTouch) {
    input.SetTouchSupported(false);
    input.BeginFrame();
    input.MouseButtonPressed(0, Pixel(-1.0f, 0.0f));
    input.TouchBegan(1, Pixel(1.0f, 0.0f));
    Frame();
    EXPECT_TRUE(left->isTouchDownHit());
    EXPECT_FALSE(right->isTouchDownHit()) << "touches are not read without touch support";
    // Drops the mark of the first press, so that one found below could only come from the second
    // half.
    Tick(cleanup);

    input.SetTouchSupported(true);
    input.BeginFrame();
    // The button is still down from the first half; without the release the next line would not be
    // a new press.
    input.MouseButtonReleased(0, Pixel(-1.0f, 0.0f));
    input.MouseButtonPressed(0, Pixel(-1.0f, 0.0f));
    Frame();
    EXPECT_FALSE(left->isTouchDownHit()) << "on a touch device the mouse is ignored";
}

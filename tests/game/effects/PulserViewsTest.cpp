/*
 * Checks the views that act on each count of the music: a flip-book of images, a pair of jolting
 * cameras and a composite that passes the pulse on. A test calls Pulse with the length of a count
 * and then runs the frame loop, since a pulse does its first step at once and spreads later steps
 * over the frames that follow. Results are read from the image on display or from the cameras'
 * positions.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/CompositePulserView.h"
#include "game/effects/SpriteFramePulserView.h"
#include "game/effects/StreamParticlesPulserView.h"

using namespace Brindlewood;
using namespace Brindlewood::Tessellon;

namespace {

// Pulsing views in a headless scene; frames of 0.01 s; a count at 120 bpm lasts 0.5 s.
class Pulsers : public ::testing::Test {
protected:
    static constexpr float kCount = 0.5f;

    Pulsers() { services.time.Reset(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            loop.RunFrame(0.01f);
        }
    }
    // Builds the images first and then the scene object, because the view's fields need pointers
    // to the finished images and to the renderer. The display starts on image 0.
    SpriteFramePulserView& FlipBook(int images, int framesPerPulse) {
        for (int i = 0; i < images; ++i) {
            // Each image has its own allocation, so its address holds while the vector grows. The
            // pixels are all alike; images are told apart by address.
            frames.emplace_back(
                std::make_unique<Engine::Image>(1, 1, std::vector<uint8_t>{255, 255, 255, 255}));
        }
        SpriteFramePulserView* view = nullptr;
        scene.Load([&] {
            Engine::SceneObject& object = scene.CreateObject("Flip-book");
            display = &object.AddBehaviour<Engine::SpriteRenderer>();
            SpriteFramePulserView::Fields fields{
                .frameDisplay = display, .spriteFrames = {}, .framesPerPulse = framesPerPulse};
            for (const auto& image : frames) {
                fields.spriteFrames.push_back(image.get());
            }
            view = &object.AddBehaviour<SpriteFramePulserView>(fields);
        });
        return *view;
    }
    int Shown() const {
        for (size_t i = 0; i < frames.size(); ++i) {
            if (display->image() == frames[i].get()) {
                return static_cast<int>(i);
            }
        }
        // Reached when the display shows none of the test's images.
        return -1;
    }

    Engine::HeadlessServices services;

    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    std::vector<std::unique_ptr<Engine::Image>> frames;
    Engine::SpriteRenderer* display = nullptr;
};

}  // namespace

// Two images per count means one at the pulse and one 0.25 s later. Four counts make eight steps,
// so the last one wraps from image 7 to 0.
TEST_F(Pulsers, AFlipBookShowsItsNextImagesSpreadOverEachCount) {
    SpriteFramePulserView& view = FlipBook(8, 2);
    EXPECT_EQ(Shown(), 0);
    std::vector<int> shown;
    for (int count = 0; count < 4; ++count) {
        view.Pulse(kCount);
        shown.push_back(Shown());
        Frames(25);  // half a count
        shown.push_back(Shown());
        Frames(25);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0}));
}

TEST_F(Pulsers, ANewCountCutsTheFlipBooksLastOneShort) {
    SpriteFramePulserView& view = FlipBook(8, 4);
    view.Pulse(kCount);
    Frames(1);
    view.Pulse(kCount);
    // The first pulse showed image 1, and its next step was due after 0.125 s. Only 0.01 s has
    // passed, so the second pulse goes on to image 2.
    EXPECT_EQ(Shown(), 2);
    Frames(60);
    // The second count shows images 2, 3, 4 and 5. Had the first count's three remaining steps
    // also run, the display would have moved past 5.
    EXPECT_EQ(Shown(), 5) << "four steps of the second count, none left of the first";
}

// Zero images per count must neither move the display nor be used to divide the count.
TEST_F(Pulsers, AFlipBookWithoutFramesPerCountStandsStill) {
    SpriteFramePulserView& view = FlipBook(3, 0);
    view.Pulse(kCount);
    Frames(60);
    EXPECT_EQ(Shown(), 0);
    // A flip-book without images is refused at construction.
    EXPECT_THROW(SpriteFramePulserView({.frameDisplay = display, .spriteFrames = {}}),
                 Engine::SceneError);
}

namespace {

class CameraJolts : public Pulsers {
protected:
    CameraJolts() {
        scene.Load([&] {
            camera1 = &scene.CreateObject("Camera 1");
            camera2 = &scene.CreateObject("Camera 2");
            view = &scene.CreateObject("Jolts").AddBehaviour<StreamParticlesPulserView>(
                StreamParticlesPulserView::Fields{.camera1 = camera1, .camera2 = camera2});
        });
    }
    Engine::Vector2 At(Engine::SceneObject* camera) const { return camera->position().xy(); }

    Engine::SceneObject* camera1 = nullptr;
    Engine::SceneObject* camera2 = nullptr;
    StreamParticlesPulserView* view = nullptr;
};

}  // namespace

// The cameras take turns in a cycle of three counts: two for camera 2, then one for camera 1.
TEST_F(CameraJolts, TwoCountsOfThreeGoToTheSecondCamera) {
    std::string order;
    for (int i = 0; i < 6; ++i) {
        const Engine::Vector2 before1 = At(camera1);
        const Engine::Vector2 before2 = At(camera2);
        view->Pulse(kCount);
        // Compares positions just before and just after the pulse, so it records the camera that
        // moved at the count itself.
        order += At(camera1) != before1 ? '1' : (At(camera2) != before2 ? '2' : '-');
        // A whole count passes, so a move due half a count later is done before the next
        // comparison.
        Frames(50);
    }
    EXPECT_EQ(order, "221221");
}

TEST_F(CameraJolts, TheFirstCameraRunsThroughTheTenPatternsAndEndsWhereItBegan) {
    using V = Engine::Vector2;
    // Camera 1's moves on its ten turns: at the count, then half a count later.
    const std::vector<std::vector<V>> expected = {
        {{-1, 0}}, {{0, -1}}, {{-1, 0}}, {{0, -1}}, {{1, 0}, {-1, 0}},
        {{1, 0}},  {{0, 1}},  {{1, 0}},  {{0, 1}},  {{-1, 0}, {1, 0}}};
    // Each row takes three counts, as camera 1 moves only on the third. Rows five and ten go out
    // and come back; the single moves of the others cancel out over the ten rows, which brings the
    // camera home.
    for (const auto& moves : expected) {
        view->Pulse(kCount);  // camera 2
        Frames(50);
        view->Pulse(kCount);  // camera 2
        Frames(50);
        const V before = At(camera1);
        view->Pulse(kCount);  // camera 1
        EXPECT_EQ(At(camera1) - before, moves[0]);
        // 24 frames are 0.24 s, just short of the half count at 0.25 s; the two frames after them
        // cross it, and the last 24 complete the count.
        Frames(24);
        EXPECT_EQ(At(camera1) - before, moves[0]) << "the return waits for half the count";
        Frames(2);
        // A row with one move keeps its first offset, so the second check also proves that nothing
        // further happens.
        const V second = moves.size() > 1 ? moves[0] + moves[1] : moves[0];
        EXPECT_EQ(At(camera1) - before, second);
        Frames(24);
    }
    EXPECT_EQ(At(camera1), V(0, 0));
    EXPECT_EQ(At(camera2), V(0, 0)) << "twenty turns: two full cycles";
}

TEST_F(CameraJolts, ACompositePulsesEachChildInOrder) {
    CompositePulserView* composite = nullptr;
    scene.Load([&] {
        composite = &scene.CreateObject("Both").AddBehaviour<CompositePulserView>(
            std::vector<PulserView*>{view});
    });
    composite->Pulse(kCount);
    // Cameras are counted from 0 here, so 1 is camera 2, which takes the first count.
    EXPECT_EQ(view->currentCameraIndex(), 1);
    EXPECT_EQ(At(camera2), Engine::Vector2(0, -1)) << "camera 2 starts at pattern 3";
    // A null child is refused when the composite is built, before a count could reach it.
    EXPECT_THROW(CompositePulserView(std::vector<PulserView*>{nullptr}), Engine::SceneError);
}

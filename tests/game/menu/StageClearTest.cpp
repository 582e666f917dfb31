/*
 * Checks the banner shown after a finished level: its digits, the timing of its zoom and bursts,
 * and its restart. The fixture builds a small banner with short, round delays, and one system
 * reacts to the level-finished flag that Finish raises. Tests then step the loop by hand and read
 * scales, alphas and the burst count from the view and its labels. Times are compared with a
 * tolerance, since each step falls on a whole frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/Fixture.h"
#include "engine/core/Time.h"
#include "engine/ecs/Feature.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/menu/ShowStageClearSystem.h"
#include "game/menu/StageClearView.h"
#include "game/menu/TextExploder.h"

using namespace TestSupport;

namespace {

// A hundredth of a second, so frame counts read as time: 105 frames are 1.05 s.
constexpr float kFrame = 0.01f;

// A banner with three bursting pieces (the tens, the units and a word), started by a finished
// level: 0.2 s before the zoom, 0.5 s of zoom, the first burst 0.3 s after it, then one every
// 0.1 s; each burst grows to scale 2 over 0.2 s.
class StageClear : public GameFixture, public ::testing::Test {
protected:
    StageClear() {
        scene.Load([&] {
            Engine::SceneObject& root = scene.CreateObject("Stage Clear");
            StageClearView::Fields fields{.startDelay = 0.2f,
                                          .zoomDuration = 0.5f,
                                          .explodeStartDelay = 0.3f,
                                          .explodeDelay = 0.1f,
                                          .exploders = {},
                                          .tensText = nullptr,
                                          .unitsText = nullptr};
            // The order of the names is the order of the bursts, and it fixes the indices the
            // tests use: 0 for the tens, 1 for the units, 2 for the word.
            for (const char* name : {"Tens", "Units", "Word"}) {
                Engine::SceneObject& piece = scene.CreateObject(name, &root);
                labels.push_back(&piece.AddBehaviour<Engine::Label>());
                fields.exploders.push_back(&piece.AddBehaviour<TextExploder>(
                    TextExploder::Fields{.maxScale = 2.0f, .duration = 0.2f}));
            }
            fields.tensText = labels[0];
            fields.unitsText = labels[1];
            // Added last, because it is given the fields with the labels and exploders already
            // filled in. The scene owns the view and the labels; the pointers here only look at
            // them.
            view = &root.AddBehaviour<StageClearView>(fields, contexts);
        });
        systems.Add<ShowStageClearSystem>(contexts);
        loop.SetGameStep([this] { systems.Execute(); });
    }

    // Lowering the flag first makes each call a new finish, even while the flag is still up from
    // the one before. The frame it runs is the first of the new show and counts in the timings.
    void Finish(int level) {
        game.ReplaceCurrentLevel(level);
        game.isLevelFinished(false);
        game.isLevelFinished(true);
        loop.RunFrame(kFrame);
    }
    float Scale() const { return view->object().localScale().x; }
    float PieceScale(int i) const {
        return labels[static_cast<size_t>(i)]->object().localScale().x;
    }
    float PieceAlpha(int i) const { return labels[static_cast<size_t>(i)]->alpha(); }

    Engine::Feature systems;
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    std::vector<Engine::Label*> labels;
    StageClearView* view = nullptr;
};

}  // namespace

TEST_F(StageClear, ShowsTheFinishedStagesTensAndUnits) {
    EXPECT_FLOAT_EQ(Scale(), 0.0f) << "invisible until the first finish";
    struct Case {
        int stage;
        const char* tens;
        const char* units;
    };
    // The tens are the stage divided by 10 and may have two digits: 123 gives 12 and 3. Below
    // stage 10 they show a 0 instead of nothing.
    const Case cases[] = {
        {1, "0", "1"}, {7, "0", "7"}, {10, "1", "0"}, {100, "10", "0"}, {123, "12", "3"}};
    for (const Case& c : cases) {
        Finish(c.stage);
        EXPECT_EQ(labels[0]->text(), c.tens) << c.stage;
        EXPECT_EQ(labels[1]->text(), c.units) << c.stage;
    }
}

TEST_F(StageClear, ZoomsInThenBurstsEachPieceInTurnAndStops) {
    Finish(4);
    // A value of -1 means not seen yet, so only the first frame of each event is recorded.
    std::vector<float> bursts(3, -1.0f);
    float zoomEnd = -1.0f;
    float previousScale = 0.0f;
    // 200 frames are 2 s. The zoom ends near 0.71 s, the bursts start near 1.01, 1.11 and 1.21 s,
    // and the last has grown by about 1.41 s.
    for (int i = 0; i < 200; ++i) {
        loop.RunFrame(kFrame);
        const float now = services.time.time();
        EXPECT_GE(Scale(), previousScale) << "the zoom only grows";
        previousScale = Scale();
        if (zoomEnd < 0.0f && Scale() >= 1.0f) {
            zoomEnd = now;
        }
        for (int p = 0; p < 3; ++p) {
            // A piece starts to fade when it bursts, so the first drop in alpha marks the burst.
            if (bursts[static_cast<size_t>(p)] < 0.0f && PieceAlpha(p) < 1.0f) {
                bursts[static_cast<size_t>(p)] = now;
            }
        }
    }
    EXPECT_NEAR(zoomEnd, 0.01f + 0.2f + 0.5f, 0.03f);
    EXPECT_NEAR(bursts[0] - zoomEnd, 0.3f, 0.03f);
    EXPECT_NEAR(bursts[1] - bursts[0], 0.1f, 0.015f);
    EXPECT_NEAR(bursts[2] - bursts[1], 0.1f, 0.015f);
    EXPECT_EQ(view->explodeCount(), 3);
    EXPECT_FALSE(view->IsInvoking()) << "the repeated call ends at the fourth call";
    for (int p = 0; p < 3; ++p) {
        EXPECT_NEAR(PieceScale(p), 2.0f, 0.06f) << p;
        EXPECT_LE(PieceAlpha(p), 0.0f + 1e-6f) << p;
        EXPECT_FALSE(labels[static_cast<size_t>(p)]->outline());
    }
    EXPECT_NEAR(Scale(), 1.0f, 0.03f);

    // The next finish starts over: scale 0, pieces whole again.
    Finish(5);
    // One frame into the new show the start delay still runs, so the zoom hasn't begun.
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_EQ(view->explodeCount(), 0);
    for (int p = 0; p < 3; ++p) {
        EXPECT_FLOAT_EQ(PieceScale(p), 1.0f);
        EXPECT_FLOAT_EQ(PieceAlpha(p), 1.0f);
        EXPECT_TRUE(labels[static_cast<size_t>(p)]->outline());
    }
}

TEST_F(StageClear, ANewFinishDuringTheBurstsStartsTheCountAgain) {
    Finish(4);
    for (int i = 0; i < 105; ++i) {  // one burst done
        loop.RunFrame(kFrame);
    }
    ASSERT_EQ(view->explodeCount(), 1);
    // About 1.06 s into the first show, with its other two bursts due some 0.05 and 0.15 s later.
    // Both would fall within the next 80 frames, while the new show's first burst is due only
    // after about 1 s.
    Finish(5);
    for (int i = 0; i < 80; ++i) {  // not yet at the new show's first burst
        loop.RunFrame(kFrame);
    }
    EXPECT_EQ(view->explodeCount(), 0) << "the old bursts were called off";
    for (int i = 0; i < 100; ++i) {
        loop.RunFrame(kFrame);
    }
    EXPECT_EQ(view->explodeCount(), 3);
}

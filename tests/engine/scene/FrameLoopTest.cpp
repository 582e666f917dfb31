/*
 * Runs the frame loop against the process-wide clock and input, reached through Time::Shared() and
 * Input::Shared(). The tests read the order of starts, game step and updates from the fixture's
 * journal, which Take() empties. The checks on exact times and frame counts need a clock that
 * begins at zero in each test.
 */
#include <stdexcept>

#include "SceneTestSupport.h"
#include "engine/input/ScriptedInput.h"

namespace SceneTest {
namespace {

using ::testing::ElementsAre;

class FrameLoopTest : public SceneFixture {};

TEST_F(FrameLoopTest, AnErrorInTheGameStepIsLoggedAndTheNextFrameRuns) {
    LogCapture log;
    int steps = 0;
    loop->SetGameStep([&] {
        ++steps;
        if (steps == 2) {
            throw std::runtime_error("Entity_3 has no Score");
        }
        journal.push_back("step");
    });
    scene->CreateObject("O").AddBehaviour<Recorder>(journal, "o");
    Take();
    Frames(3);
    EXPECT_EQ(steps, 3);
    // Frame 2 adds only "o.Update", since its step throws before it reaches the push.
    EXPECT_THAT(Take(), ElementsAre("o.Start", "step", "o.Update", "o.Update", "step", "o.Update"))
        << "the failing frame still runs the behaviours";
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "The game step failed in frame 2: Entity_3 has no Score");
}

TEST_F(FrameLoopTest, PendingStartsRunBeforeTheGameStepAndBehavioursUpdateAfterIt) {
    loop->SetGameStep([&] { journal.push_back("step"); });
    scene->CreateObject("O").AddBehaviour<Recorder>(journal, "o");
    Take();
    Frame();
    EXPECT_THAT(Take(), ElementsAre("o.Start", "step", "o.Update"));
}

TEST_F(FrameLoopTest, TheFrameClockMovesByTheChosenDeltas) {
    float seen = -1.0f;
    loop->SetGameStep([&] { seen = Time::Shared().time(); });
    Frame(0.25f);
    EXPECT_FLOAT_EQ(seen, 0.25f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(seen, 0.75f);
    // The delta is that of the last frame alone, while the time above is the sum of both.
    EXPECT_FLOAT_EQ(Time::Shared().deltaTime(), 0.5f);
    EXPECT_EQ(Time::Shared().frameCount(), 2);
    EXPECT_EQ(loop->framesRun(), 2);
}

TEST_F(FrameLoopTest, ScriptedInputArrivesInTheFrameWhoseIntervalHoldsItsTime) {
    ScriptedInput script;
    script.Tap(0.15, {10, 20});
    loop->SetScriptedInput(&script);
    std::vector<int> began;
    loop->SetGameStep([&] {
        const Input& input = Input::Shared();
        int count = 0;
        for (int i = 0; i < input.touchCount(); ++i) {
            // Counts only touches that begin in this frame, so a touch still held from the frame
            // before adds nothing.
            count += input.GetTouch(i).phase == TouchPhase::Began ? 1 : 0;
        }
        began.push_back(count);
    });
    Frames(3, 0.1f);
    EXPECT_THAT(began, ElementsAre(0, 1, 0));
}

}  // namespace
}  // namespace SceneTest

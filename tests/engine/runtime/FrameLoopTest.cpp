/*
 * Drives a scene through whole frames and compares what the hooks and the game step wrote into the
 * fixture's journal with the order the loop keeps: pending starts, then the game step, then the
 * updates. An ordinary exception is logged and the frame goes on, while a FatalError thrown inside
 * a frame leaves Frame() and cuts off the rest of it. Take() hands over the journal and empties
 * it, so tests call it after their setup to drop the lines of Awake and OnEnable. The pacing test
 * at the end needs no scene and checks only a computed period.
 */
#include <stdexcept>

#include "tests/engine/scene/SceneTestSupport.h"
#include "engine/core/FatalError.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"

namespace SceneTest {
namespace {

using ::testing::ElementsAre;

class FrameLoopTest : public SceneFixture {};

TEST_F(FrameLoopTest, AnErrorInTheGameStepIsLoggedAndTheNextFrameRuns) {
    LogCapture log;
    int steps = 0;
    loop->SetGameStep([&] {
        ++steps;
        // The throw comes before the push, so frame 2 leaves no "step" in the journal although the
        // counter still reaches 3.
        if (steps == 2) {
            throw std::runtime_error("Entity_3 has no Score");
        }
        journal.push_back("step");
    });
    scene->CreateObject("O").AddBehaviour<Recorder>(journal, "o");
    Take();
    Frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_THAT(Take(), ElementsAre("o.Start", "step", "o.Update", "o.Update", "step", "o.Update"))
        << "the failing frame still runs the behaviours";
    // ASSERT ends the test here if nothing was logged, so that errors()[0] below is not read from
    // an empty list.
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
    // The clock has already moved when the step runs: the first step reads 0.25 and not 0, the
    // second 0.25 + 0.5 = 0.75.
    loop->SetGameStep([&] { seen = services.time.time(); });
    Frame(0.25f);
    EXPECT_FLOAT_EQ(seen, 0.25f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(seen, 0.75f);
    EXPECT_FLOAT_EQ(services.time.deltaTime(), 0.5f);
    EXPECT_EQ(services.time.frameCount(), 2);
    EXPECT_EQ(loop->framesRun(), 2);
}

TEST_F(FrameLoopTest, ScriptedInputArrivesInTheFrameWhoseIntervalHoldsItsTime) {
    ScriptedInput script;
    // With frames of 0.1 the second one covers 0.1 to 0.2 and so holds 0.15. By the third frame no
    // touch is in its Began phase any more, and the count falls back to 0.
    script.Tap(0.15, {10, 20});
    loop->SetScriptedInput(&script);
    std::vector<int> began;
    loop->SetGameStep([&] {
        const Input& input = services.input;
        int count = 0;
        for (int i = 0; i < input.touchCount(); ++i) {
            count += input.GetTouch(i).phase == TouchPhase::Began ? 1 : 0;
        }
        began.push_back(count);
    });
    Frames(3, 0.1f);
    EXPECT_THAT(began, ElementsAre(0, 1, 0));
}

// A behaviour that throws from the hook it is told to.
class Thrower : public Behaviour {
public:
    enum class Hook { Awake, Start, Update, LateUpdate, OnDestroy };
    Thrower(Hook hook, bool fatal) : _hook(hook), _fatal(fatal) {}

protected:
    void Awake() override { Maybe(Hook::Awake); }
    void Start() override { Maybe(Hook::Start); }
    void Update() override { Maybe(Hook::Update); }
    void LateUpdate() override { Maybe(Hook::LateUpdate); }
    void OnDestroy() override { Maybe(Hook::OnDestroy); }

private:
    // Only the hook chosen in the constructor gets past the comparison. It throws each time that
    // hook runs, so an Update thrower fails again in every frame until its object is destroyed.
    void Maybe(Hook hook) {
        if (hook != _hook) {
            return;
        }
        if (_fatal) {
            throw FatalError("LevelFiles/level3.txt:4: no bar 0 in a level");
        }
        throw std::runtime_error("a view lost its label");
    }
    Hook _hook;
    bool _fatal;
};

TEST_F(FrameLoopTest, AFatalErrorOfTheGameStepLeavesTheFrameUnlogged) {
    LogCapture log;
    int steps = 0;
    loop->SetGameStep([&] {
        // The first frame only counts, so o.Start and the first o.Update are out of the journal
        // before the failing frame.
        if (++steps == 2) {
            throw FatalError("LevelFiles/level3.txt:4: no bar 0 in a level");
        }
    });
    scene->CreateObject("O").AddBehaviour<Recorder>(journal, "o");
    Frame();
    Take();
    EXPECT_THROW(
        {
            try {
                Frame();
            } catch (const FatalError& e) {
                EXPECT_STREQ(e.what(), "LevelFiles/level3.txt:4: no bar 0 in a level");
                // EXPECT_THROW sees only what leaves its statement, so the error must go on after
                // its text was checked.
                throw;
            }
        },
        FatalError);
    EXPECT_THAT(Take(), ElementsAre()) << "the rest of the frame did not run";
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(FrameLoopTest, AFatalErrorOfABehaviourHookLeavesTheFrameOtherErrorsAreLogged) {
    struct HookCase {
        const char* name;
        Thrower::Hook hook;
    };
    // OnDestroy is not in this table: its fatal error is logged, not thrown, when the scene is
    // torn down, and a test of its own covers that.
    const HookCase cases[] = {
        {"Awake", Thrower::Hook::Awake},
        {"Start", Thrower::Hook::Start},
        {"Update", Thrower::Hook::Update},
        {"LateUpdate", Thrower::Hook::LateUpdate},
    };
    for (const HookCase& c : cases) {
        // Awake runs when the object is made; the others in the first frame.
        SceneObject& fatal = scene->CreateObject(std::string("Fatal ") + c.name);
        if (c.hook == Thrower::Hook::Awake) {
            EXPECT_THROW(fatal.AddBehaviour<Thrower>(c.hook, true), FatalError) << c.name;
        } else {
            fatal.AddBehaviour<Thrower>(c.hook, true);
            EXPECT_THROW(Frame(), FatalError) << c.name;
        }
        // The object has to go before the next frame, or its Update or LateUpdate would throw the
        // FatalError again.
        fatal.Destroy();
        Frame();  // the loop runs on when asked to

        // Made anew for each case and before AddBehaviour, because a failing Awake is logged there
        // and not in Frame().
        LogCapture log;
        SceneObject& broken = scene->CreateObject(std::string("Broken ") + c.name);
        broken.AddBehaviour<Thrower>(c.hook, false);
        EXPECT_NO_THROW(Frame()) << c.name;
        // A second frame would log a failing Update or LateUpdate once more and break the count of
        // 1 below.
        broken.Destroy();
        ASSERT_EQ(log.errors().size(), 1u) << c.name;
        EXPECT_EQ(log.errors()[0], std::string("Thrower on \"Broken ") + c.name + "\" failed in " +
                                       c.name + ": a view lost its label");
    }
}

TEST_F(FrameLoopTest, StartsLeftBehindByAFatalErrorRunInTheNextFrame) {
    scene->CreateObject("A").AddBehaviour<Recorder>(journal, "a");
    // Stands between A and B, so the frame breaks off after a.Start with b.Start still waiting.
    scene->CreateObject("Fatal").AddBehaviour<Thrower>(Thrower::Hook::Start, true);
    scene->CreateObject("B").AddBehaviour<Recorder>(journal, "b");
    Take();
    EXPECT_THROW(Frame(), FatalError);
    EXPECT_THAT(Take(), ElementsAre("a.Start"));
    Frame();
    // Neither A nor the thrower is started a second time: that would show as another a.Start, or
    // as a FatalError out of this frame.
    EXPECT_THAT(Take(), ElementsAre("b.Start", "a.Update", "b.Update"));
}

TEST_F(FrameLoopTest, AFatalErrorOfAButtonClickLeavesTheFrame) {
    SceneObject& canvas = scene->CreateObject("Canvas");
    canvas.AddBehaviour<Canvas>();
    SceneObject& play = scene->CreateObject("Play", &canvas);
    play.SetLocalPosition({540, 960, 0});
    play.AddBehaviour<UIImage>();
    play.AddBehaviour<Button>().AddListener(
        [] { throw FatalError("LevelFiles/level1.txt:1: unreadable"); });
    ScriptedInput script;
    // The tap aims at the button's own position, under a canvas that was never moved.
    script.Tap(0.01, {540, 960});
    loop->SetScriptedInput(&script);
    // This frame has to pass without an error; the click is handled in the second one.
    Frame();
    EXPECT_THROW(Frame(), FatalError);
}

TEST_F(FrameLoopTest, AFatalErrorWhileTheSceneIsTornDownIsLogged) {
    LogCapture log;
    scene->CreateObject("Fatal").AddBehaviour<Thrower>(Thrower::Hook::OnDestroy, true);
    Frame();
    // reset() runs the scene's destructor, and by default an exception that leaves a destructor
    // ends the program. So even a FatalError has to stop in the log here.
    EXPECT_NO_THROW(scene.reset());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0],
              "Thrower on \"Fatal\" failed in OnDestroy: "
              "LevelFiles/level3.txt:4: no bar 0 in a level");
}

}  // namespace
}  // namespace SceneTest

namespace {

// A window whose back end cannot wait for the display (the engine's rasterizer) is paced by the
// loop at the display's rate instead of running flat out.
TEST(FramePacing, TheLoopSleepsOutEachFrameUnlessTheDisplayPacesIt) {
    // The period is in seconds, and 0 means that the loop does not sleep. With vSyncCount 0 the
    // target rate decides; above 0 the display's rate does, unless the display waits by itself. A
    // count of 2 at 120 gives 2.0 / 120, about 0.0167.
    struct Case {
        int vSyncCount;
        bool displayWaits;
        int targetRate;
        int displayRate;
        double period;
    };
    const Case cases[] = {
        {0, false, 60, 144, 1.0 / 60},  // no vsync: the target frame rate
        {0, true, 30, 144, 1.0 / 30},   // (what the display would do does not matter)
        {0, false, 0, 60, 0.0},         // no vsync, no target: as fast as it goes
        {1, true, 60, 144, 0.0},        // the display paces
        {1, false, 30, 144,
         1.0 / 144},  // vsync asked, but the back end cannot wait: the display's rate
        {2, false, 60, 120, 2.0 / 120},  // every second refresh
        {1, false, 60, 0, 1.0 / 60},     // a display that does not say its rate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vSyncCount << " " << c.displayWaits);
        EXPECT_DOUBLE_EQ(Brindlewood::Engine::FrameLoop::FramePeriod(c.vSyncCount, c.displayWaits,
                                                                     c.targetRate, c.displayRate),
                         c.period);
    }
}

}  // namespace

/*
 * Pins down when the hooks of a behaviour run and which switches hold them back. Awake and
 * OnEnable come as soon as an object is active, or at the end of a Load; Start waits for the next
 * frame and runs once, before the updates. Recorders write each hook into the journal, and Take()
 * empties it between the steps of a test. The later tests tie sequences to the same life cycle: a
 * sequence ends when its object is switched off or destroyed, but not when only its behaviour is
 * disabled.
 */
#include <functional>
#include <stdexcept>

#include "SceneTestSupport.h"

namespace SceneTest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LifecycleTest : public SceneFixture {};

TEST_F(LifecycleTest, LoadAwakensEveryObjectBeforeAnyStartAndStartsBeforeTheFirstUpdate) {
    bool childExistedInAwake = false;
    scene->Load([&] {
        SceneObject& a = scene->CreateObject("A");
        Recorder& ra = a.AddBehaviour<Recorder>(journal, "a");
        // Looks for the child from the parent's Awake, which works only if the whole load is built
        // before the first hook runs.
        ra.onAwake = [&](Recorder&) { childExistedInAwake = scene->Find("A/B") != nullptr; };
        SceneObject& b = scene->CreateObject("B", &a);
        b.AddBehaviour<Recorder>(journal, "b");
        EXPECT_THAT(journal, IsEmpty()) << "nothing is awakened while the load builds";
    });
    EXPECT_TRUE(childExistedInAwake);
    // Each behaviour is enabled right after its own Awake, before the next one is awakened.
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"));

    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Start", "b.Start", "a.Update", "b.Update"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("a.Update", "b.Update"));
}

TEST_F(LifecycleTest, AnObjectThatStartsInactiveIsAwakenedWhenItFirstBecomesActive) {
    SceneObject* object = nullptr;
    scene->Load([&] {
        object = &scene->CreateObject("Hidden");
        object->AddBehaviour<Recorder>(journal, "h");
        // Switched off inside the load, before anything is awakened, so even Awake has to wait.
        object->SetActive(false);
    });
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty());

    object->SetActive(true);
    // Outside a load the two hooks run within SetActive itself; only Start is left for the frame.
    EXPECT_THAT(Take(), ElementsAre("h.Awake", "h.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("h.Start", "h.Update"));
}

// A way to switch a behaviour off and the way to undo it. Whatever the pair does, off must cause
// exactly one OnDisable and on exactly one OnEnable.
struct SwitchCase {
    const char* name;
    std::function<void(SceneObject& parent, SceneObject& child, Behaviour& b)> off;
    std::function<void(SceneObject& parent, SceneObject& child, Behaviour& b)> on;
};

// LifecycleTest already brings in the test base class, so only the parameter interface is added to
// it.
class SwitchingTest : public LifecycleTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchingTest, SwitchingOffCallsOnDisableAndBackOnCallsOnEnableWithoutASecondStart) {
    SceneObject& parent = scene->CreateObject("Parent");
    SceneObject& child = scene->CreateObject("Child", &parent);
    Recorder& recorder = child.AddBehaviour<Recorder>(journal, "c");
    // Uses up Start in this frame, so that a second Start after switching back on would show up
    // below.
    Frame();
    Take();

    GetParam().off(parent, child, recorder);
    EXPECT_THAT(Take(), ElementsAre("c.OnDisable"));
    EXPECT_FALSE(recorder.isActiveAndEnabled());
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty()) << "no Update while switched off";

    GetParam().on(parent, child, recorder);
    EXPECT_THAT(Take(), ElementsAre("c.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("c.Update"));
}

// The last argument names the cases. Such names must be unique and made of letters, digits and
// underscores, so a new case needs a name without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchingTest,
    ::testing::Values(SwitchCase{"ObjectItself", [](auto&, auto& c, auto&) { c.SetActive(false); },
                                 [](auto&, auto& c, auto&) { c.SetActive(true); }},
                      SwitchCase{"Parent", [](auto& p, auto&, auto&) { p.SetActive(false); },
                                 [](auto& p, auto&, auto&) { p.SetActive(true); }},
                      SwitchCase{"Behaviour", [](auto&, auto&, auto& b) { b.SetEnabled(false); },
                                 [](auto&, auto&, auto& b) { b.SetEnabled(true); }},
                      SwitchCase{"MovedUnderInactiveParent",
                                 [](auto& p, auto& c, auto&) {
                                     SceneObject& hidden = p.scene().CreateObject("Hidden");
                                     // Switched off before the child arrives, so that the move
                                     // alone is what turns the child off.
                                     hidden.SetActive(false);
                                     c.SetParent(&hidden);
                                 },
                                 [](auto& p, auto& c, auto&) { c.SetParent(&p); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, AParentSwitchedOffHidesTheWholeSubtreeButKeepsTheChildsOwnState) {
    SceneObject& parent = scene->CreateObject("Parent");
    SceneObject& child = scene->CreateObject("Child", &parent);
    parent.SetActive(false);
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    // Now both switches are off, and turning the parent on again undoes just one of them.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.activeInHierarchy()) << "its own switch is still off";
}

TEST_F(LifecycleTest, ADisabledBehaviourIsAwakenedButNotEnabledOrStarted) {
    SceneObject& object = scene->CreateObject("O");
    Recorder* recorder = nullptr;
    scene->Load([&] {
        recorder = &object.AddBehaviour<Recorder>(journal, "r");
        // Has to happen inside the load: outside it AddBehaviour would already have called
        // OnEnable.
        recorder->SetEnabled(false);
    });
    EXPECT_THAT(Take(), ElementsAre("r.Awake"));
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
    recorder->SetEnabled(true);
    EXPECT_THAT(Take(), ElementsAre("r.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("r.Start", "r.Update"));
}

TEST_F(LifecycleTest, AnObjectThatHidesItselfInAwakeIsNeverEnabled) {
    scene->Load([&] {
        SceneObject& object = scene->CreateObject("Menu");
        // Inside a load Awake has not run when AddBehaviour returns, so the callback can still be
        // set in time. No OnDisable follows either, since the behaviour was never enabled.
        object.AddBehaviour<Recorder>(journal, "m").onAwake = [](Recorder& r) {
            r.object().SetActive(false);
        };
    });
    EXPECT_THAT(Take(), ElementsAre("m.Awake"));
    Frame();
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, ABehaviourAddedDuringPlayIsAwakenedAtOnceAndStartedNextFrame) {
    SceneObject& object = scene->CreateObject("O");
    Frame();
    object.AddBehaviour<Recorder>(journal, "late");
    EXPECT_THAT(Take(), ElementsAre("late.Awake", "late.OnEnable"));
    Frame();
    EXPECT_THAT(Take(), ElementsAre("late.Start", "late.Update"));
}

TEST_F(LifecycleTest, AnObjectMadeInStartIsStartedInTheSameFrameBeforeTheUpdates) {
    // Start waits for a frame, so here the callback can be set after AddBehaviour without a load.
    scene->CreateObject("A").AddBehaviour<Recorder>(journal, "a").onStart = [&](Recorder&) {
        scene->CreateObject("C").AddBehaviour<Recorder>(journal, "c");
    };
    Take();
    Frame();
    // Starts go on until none is waiting, including those added on the way: C is awakened inside
    // a.Start and still started before a.Update.
    EXPECT_THAT(Take(),
                ElementsAre("a.Start", "c.Awake", "c.OnEnable", "c.Start", "a.Update", "c.Update"));
}

TEST_F(LifecycleTest, DestroyRunsTheHooksOfTheSubtreeAndTakesItOutOfTheSceneAtOnce) {
    SceneObject& root = scene->CreateObject("Root");
    SceneObject& parent = scene->CreateObject("Parent", &root);
    parent.AddBehaviour<Recorder>(journal, "p");
    SceneObject& child = scene->CreateObject("Child", &parent);
    child.AddBehaviour<Recorder>(journal, "c");
    SceneObject& hidden = scene->CreateObject("Hidden", &parent);
    hidden.SetActive(false);
    // Its object is already off, so it is never awakened, and Destroy must not call OnDisable or
    // OnDestroy on it.
    hidden.AddBehaviour<Recorder>(journal, "never-awake");
    Frame();
    Take();
    const int before = scene->objectCount();

    parent.Destroy();
    // The whole subtree is disabled first and only then destroyed, parent before child in both
    // passes.
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_TRUE(parent.isDestroyed());
    EXPECT_TRUE(child.isDestroyed());
    EXPECT_EQ(root.childCount(), 0);
    EXPECT_EQ(scene->Find("Root/Parent"), nullptr);
    // Parent, Child and Hidden make the three; objects that are switched off count as well.
    EXPECT_EQ(scene->objectCount(), before - 3);
    // No reference into the destroyed subtree is used once frames run again.
    parent.Destroy();  // a second destroy does nothing
    Frames(2);
    EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, AnErrorInAHookIsLoggedAndTheOtherBehavioursStillRun) {
    LogCapture log;
    scene->CreateObject("Faulty").AddBehaviour<Recorder>(journal, "f").onUpdate = [](Recorder&) {
        throw std::runtime_error("boom");
    };
    scene->CreateObject("Fine").AddBehaviour<Recorder>(journal, "ok");
    Take();
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("f.Start", "ok.Start", "f.Update", "ok.Update", "f.Update",
                                    "ok.Update"));
    // One error for each of the two frames: a hook that threw is not switched off and is called
    // again in the next frame.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_EQ(log.errors()[0], "Recorder on \"Faulty\" failed in Update: boom");
}

TEST_F(LifecycleTest, PauseAndResumeReachOnlyActiveAndEnabledBehaviours) {
    scene->CreateObject("On").AddBehaviour<Recorder>(journal, "on");
    SceneObject& off = scene->CreateObject("Off");
    off.AddBehaviour<Recorder>(journal, "off");
    // The OnDisable line this adds is dropped by Take(), so only pause and resume remain.
    off.SetActive(false);
    Take();
    scene->BroadcastApplicationPause(true);
    scene->BroadcastApplicationPause(false);
    EXPECT_THAT(Take(), ElementsAre("on.Pause", "on.Resume"));
}

// Counts the frames its sequence has run into a counter the test owns (the ticker itself may be
// destroyed by the case).
class Ticker : public Behaviour {
public:
    // Must be set before the first frame, because Start runs Tick, which writes through it without
    // a check.
    int* ticks = nullptr;
    SequenceHandle handle;

    Sequence Tick() {
        for (;;) {
            // Counts before it waits, so the frame that starts the sequence is counted too and
            // three frames give 3.
            ++*ticks;
            co_await NextFrame();
        }
    }

protected:
    void Start() override { handle = StartSequence(Tick()); }
};

struct SequenceSwitchCase {
    const char* name;
    std::function<void(Ticker&)> apply;
    bool keepsRunning;
};

class SequenceSwitchTest : public LifecycleTest,
                           public ::testing::WithParamInterface<SequenceSwitchCase> {};

TEST_P(SequenceSwitchTest, SequencesStopWithTheirObjectButNotWithTheBehaviour) {
    SceneObject& parent = scene->CreateObject("Parent");
    int ticks = 0;
    Ticker& ticker = scene->CreateObject("Ticker", &parent).AddBehaviour<Ticker>();
    ticker.ticks = &ticks;
    Frames(3);
    ASSERT_EQ(ticks, 3);

    // Copied out because a case may destroy the ticker; after apply the test does not touch it
    // again.
    const SequenceHandle handle = ticker.handle;
    GetParam().apply(ticker);
    Frames(3);
    if (GetParam().keepsRunning) {
        EXPECT_TRUE(scene->sequences().IsRunning(handle));
        // 3 ticks before the switch and 3 after it; a sequence that was stopped stays at 3.
        EXPECT_EQ(ticks, 6);
    } else {
        EXPECT_FALSE(scene->sequences().IsRunning(handle));
        EXPECT_EQ(ticks, 3);
        EXPECT_EQ(scene->sequences().runningCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SequenceSwitchTest,
    ::testing::Values(
        SequenceSwitchCase{"ObjectDeactivated", [](Ticker& t) { t.object().SetActive(false); },
                           false},
        SequenceSwitchCase{"ParentDeactivated",
                           [](Ticker& t) { t.object().parent()->SetActive(false); }, false},
        SequenceSwitchCase{"ParentDestroyed", [](Ticker& t) { t.object().parent()->Destroy(); },
                           false},
        SequenceSwitchCase{"BehaviourDisabled", [](Ticker& t) { t.SetEnabled(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LifecycleTest, ASequenceOnAnInactiveObjectIsRefusedWithALogLine) {
    LogCapture log;
    SceneObject& object = scene->CreateObject("Off");
    int ticks = 0;
    Ticker& ticker = object.AddBehaviour<Ticker>();
    ticker.ticks = &ticks;
    // Switched off before a first frame, so Start never runs and the call below is the only try to
    // start a sequence.
    object.SetActive(false);
    SequenceHandle handle = ticker.StartSequence(ticker.Tick());
    EXPECT_FALSE(handle.valid());
    // The body did not run even up to its first wait.
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(log.Contains("Cannot start a sequence of Ticker on \"Off\""));
}

TEST_F(LifecycleTest, ASequenceThatDestroysItsOwnObjectEndsSafely) {
    class SelfDestroyer : public Behaviour {
    public:
        bool after = false;
        Sequence Run() {
            co_await NextFrame();
            object().Destroy();
            after = true;  // the object's memory lives until the end of the frame
            co_await NextFrame();
            ADD_FAILURE() << "a destroyed object's sequence must not resume";
        }

    protected:
        void Start() override { StartSequence(Run()); }
    };
    SelfDestroyer& b = scene->CreateObject("Doomed").AddBehaviour<SelfDestroyer>();
    // Start runs the sequence up to its first wait in this frame. The next one resumes it,
    // destroys the object and lets it run on to the second wait, where it is dropped.
    Frame();
    Frame();
    EXPECT_EQ(scene->sequences().runningCount(), 0);
    (void)b;
    // Gives a sequence that was kept by mistake the chance to resume and reach the failure in Run.
    Frames(2);
}

}  // namespace
}  // namespace SceneTest

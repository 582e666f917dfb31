/*
 * Checks coroutine sequences that a behaviour starts and the scene resumes as frames run. A
 * sequence runs at once up to its first wait and goes on in a later frame, when that wait is over.
 * Host notes steps together with the frame count, so the tests compare both their order and their
 * frames.
 */
#include <stdexcept>

#include "engine/sequence/Sequence.h"
#include "tests/engine/scene/SceneTestSupport.h"

namespace SequenceTest {
namespace {

using namespace SceneTest;
using ::testing::ElementsAre;

// Runs test sequences and notes the frame count at each step.
class Host : public Behaviour {
public:
    std::vector<std::string> steps;
    void Note(const std::string& what) {
        steps.push_back(what + "@" + std::to_string(scene().services().time.frameCount()));
    }
};

class SequenceTest : public SceneFixture {
protected:
    SequenceTest() : host(scene->CreateObject("Host").AddBehaviour<Host>()) {}
    Host& host;
};

struct WaitCase {
    const char* name;
    float seconds;
    float delta;
    int framesToResume;  // counted from the frame after the one it started in
};

class WaitForSecondsTest : public SequenceTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitForSecondsTest, AWaitResumesInTheFirstFrameByWhichItsTimeHasBeenCounted) {
    const WaitCase& c = GetParam();
    // The coroutine reaches its captures through this closure and not through its own frame, so
    // the closure must stay alive until the sequence has ended. A temporary lambda called in place
    // would leave the resumed part with dead references.
    auto run = [&]() -> Sequence {
        host.Note("begin");
        co_await WaitForSeconds(c.seconds);
        host.Note("end");
    };
    Frame(c.delta);  // frame 1: started here, during play
    host.StartSequence(run());
    // Two frames more than needed, so that a late resume still shows up as a wrong frame number.
    for (int i = 0; i < c.framesToResume + 2; ++i) {
        Frame(c.delta);
    }
    EXPECT_THAT(host.steps, ElementsAre("begin@1", "end@" + std::to_string(1 + c.framesToResume)));
}

// With 0.2 a frame, half a second is passed at 0.6, in the third frame, so the wait started in
// frame 1 ends in frame 4. With sixtieths, the thirtieth must count as reaching 0.5 in spite of
// any rounding in the sum.
INSTANTIATE_TEST_SUITE_P(Cases, WaitForSecondsTest,
                         ::testing::Values(WaitCase{"HalfSecondInFifths", 0.5f, 0.2f, 3},
                                           WaitCase{"HalfSecondInTenths", 0.5f, 0.1f, 5},
                                           WaitCase{"ExactlyOneFrame", 0.1f, 0.1f, 1},
                                           WaitCase{"ZeroWaitsOneFrame", 0.0f, 0.1f, 1},
                                           WaitCase{"SixtiethsOfASecond", 0.5f, 1.0f / 60.0f, 30},
                                           WaitCase{"LongFrame", 0.3f, 1.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, ASequenceRunsAtOnceUpToItsFirstWaitAndThenOnceAFrame) {
    auto run = [&]() -> Sequence {
        host.Note("a");
        co_await NextFrame();
        host.Note("b");
        co_await NextFrame();
        host.Note("c");
    };
    Frame();
    SequenceHandle handle = host.StartSequence(run());
    EXPECT_THAT(host.steps, ElementsAre("a@1"));
    EXPECT_TRUE(host.IsSequenceRunning(handle));
    Frames(3);
    EXPECT_THAT(host.steps, ElementsAre("a@1", "b@2", "c@3"));
    EXPECT_FALSE(host.IsSequenceRunning(handle));
}

TEST_F(SequenceTest, AReusableWaitAndANestedSequenceAreStepsOfTheSameSequence) {
    // One wait object serves three waits, so awaiting it must not use up its time.
    const WaitForSeconds frameWait(0.1f);
    auto frames = [&](int count) -> Sequence {
        for (int i = 1; i <= count; ++i) {
            host.Note("frame" + std::to_string(i));
            co_await frameWait;
        }
    };
    auto run = [&]() -> Sequence {
        // Returning from the nested sequence costs no frame: its third wait ends in frame 3, and
        // the outer one goes on in that same frame.
        co_await frames(3);
        host.Note("after");
    };
    host.StartSequence(run());
    Frames(4, 0.1f);
    EXPECT_THAT(host.steps, ElementsAre("frame1@0", "frame2@1", "frame3@2", "after@3"));
}

TEST_F(SequenceTest, StoppingOneSequenceLeavesTheOthersAndStopAllEndsEveryOne) {
    int a = 0;
    int b = 0;
    // The counter comes in as a parameter, which the coroutine keeps in its own frame, so nothing
    // here depends on a capture.
    auto count = [](int& counter) -> Sequence {
        for (;;) {
            ++counter;
            co_await NextFrame();
        }
    };
    SequenceHandle first = host.StartSequence(count(a));
    host.StartSequence(count(b));
    Frames(2);
    host.StopSequence(first);
    Frames(2);
    // There is one count at the start and one a frame: 1 + 2 for a, and 1 + 2 + 2 for b.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host.StopSequence(first);  // stopping again is harmless
    host.StopAllSequences();
    Frames(2);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(scene->sequences().runningCount(), 0);
}

TEST_F(SequenceTest, WaitUntilResumesInTheFirstLaterFrameTheConditionHolds) {
    bool ready = true;
    auto run = [&]() -> Sequence {
        co_await WaitUntil([&] { return ready; });
        host.Note("ready");
    };
    Frame();
    host.StartSequence(run());
    // The condition held when the wait began, yet that did not end it: frames 2 and 3 then find it
    // false, and frame 4 lets the sequence go on.
    ready = false;
    Frames(2);
    ready = true;
    Frame();
    EXPECT_THAT(host.steps, ElementsAre("ready@4"));
}

TEST_F(SequenceTest, AnErrorEndsTheSequenceWithALogLineAndOtherSequencesGoOn) {
    LogCapture log;
    int other = 0;
    auto failing = [&]() -> Sequence {
        // The wait moves the error into a later frame, away from the StartSequence call.
        co_await NextFrame();
        throw std::runtime_error("no sprite");
    };
    auto counting = [&]() -> Sequence {
        for (;;) {
            ++other;
            co_await NextFrame();
        }
    };
    host.StartSequence(failing());
    host.StartSequence(counting());
    Frames(3);
    EXPECT_EQ(other, 4);
    EXPECT_EQ(scene->sequences().runningCount(&host), 1);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "A sequence of \"Host\" ended with an error: no sprite");
}

TEST_F(SequenceTest, ASequenceStartedFromASequenceRunsItsFirstPartAtOnce) {
    auto inner = [&]() -> Sequence {
        host.Note("inner");
        co_await NextFrame();
        host.Note("inner2");
    };
    auto outer = [&]() -> Sequence {
        co_await NextFrame();
        host.StartSequence(inner());
        host.Note("outer");
    };
    host.StartSequence(outer());
    Frames(3);
    // The inner sequence runs up to its wait inside StartSequence, so it notes first, and it is
    // not resumed a second time in frame 1.
    EXPECT_THAT(host.steps, ElementsAre("inner@1", "outer@1", "inner2@2"));
}

}  // namespace
}  // namespace SequenceTest

/*
 * Checks delayed and repeating calls made through a behaviour, by running frames of known length
 * and recording in which of them the calls arrive. Time is counted from the moment of the request,
 * and the calls belong to the behaviour's object.
 */
#include "tests/engine/scene/SceneTestSupport.h"

namespace RepeatingCallsTest {
namespace {

using namespace SceneTest;
using ::testing::ElementsAre;

class Host : public Behaviour {};

class RepeatingCallsTest : public SceneFixture {
protected:
    RepeatingCallsTest() : host(scene->CreateObject("Host").AddBehaviour<Host>()) {}

    std::function<void()> Recording() {
        return [this] { frames.push_back(static_cast<int>(services.time.frameCount())); };
    }

    Host& host;
    std::vector<int> frames;
};

TEST_F(RepeatingCallsTest, AZeroDelayCallsAtOnceAndThenEveryInterval) {
    Frame(0.1f);
    host.InvokeRepeating(Recording(), 0.0f, 0.2f);
    Frames(6, 0.1f);
    // The 1 is the call made inside InvokeRepeating itself; after it, two frames of 0.1 make up an
    // interval.
    EXPECT_THAT(frames, ElementsAre(1, 3, 5, 7));
}

TEST_F(RepeatingCallsTest, ADelayComesFirstAndASingleCallHappensOnce) {
    Frame(0.1f);
    host.InvokeRepeating(Recording(), 0.3f, 0.5f);
    host.Invoke([&] { frames.push_back(-1); }, 0.2f);
    Frames(9, 0.1f);
    // Requested in frame 1, the 0.2 falls due in frame 3, the 0.3 in frame 4, and the repeat 0.5
    // later in frame 9.
    EXPECT_THAT(frames, ElementsAre(-1, 4, 9));
}

TEST_F(RepeatingCallsTest, AFrameLongerThanTheIntervalMakesTheMissedCalls) {
    int calls = 0;
    Frame(0.1f);
    host.InvokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
    // The calls due at 0.1, 0.2 and 0.3 all fall within this frame.
    Frame(0.35f);
    EXPECT_EQ(calls, 3);
}

TEST_F(RepeatingCallsTest, CancelStopsOneOrAllAndACallMayCancelItself) {
    int a = 0;
    int b = 0;
    CallHandle first = host.InvokeRepeating([&] { ++a; }, 0.1f, 0.1f);
    // Captured by reference and filled in when InvokeRepeating returns, before the delayed first
    // call can read it.
    CallHandle self;
    self = host.InvokeRepeating(
        [&] {
            if (++b == 2)
                host.CancelInvoke(self);
        },
        0.1f, 0.1f);
    Frames(3, 0.1f);
    host.CancelInvoke(first);
    Frames(3, 0.1f);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 2);
    EXPECT_FALSE(host.IsInvoking());
}

TEST_F(RepeatingCallsTest, CallsGoOnWhileTheObjectIsInactiveAndEndWhenItIsDestroyed) {
    int calls = 0;
    host.InvokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
    host.object().SetActive(false);
    Frames(3, 0.1f);
    EXPECT_EQ(calls, 3);
    // Destroying the object removes the scheduled entry as well, which the count of 0 shows.
    host.object().Destroy();
    Frames(3, 0.1f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(scene->repeatingCalls().scheduledCount(), 0);
}

}  // namespace
}  // namespace RepeatingCallsTest

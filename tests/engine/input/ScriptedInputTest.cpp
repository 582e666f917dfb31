/*
 * Checks that a script of timed input events hands each event to the right frame of an Input.
 * Events are added with times, then each frame calls BeginFrame and Deliver with its own time, and
 * Deliver returns how many events it passed on. The tests cover the edges of a frame's interval,
 * events added late, the helpers that add a down and its up together, rewinding, and dropping
 * delivered events to keep a long run small.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/ScriptedInput.h"

using namespace Brindlewood::Engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Runs frames at times frameTimes and returns, per event of the script in time order, the index
// of the frame that delivered it (-1 when none did).
std::vector<int> DeliveringFrames(ScriptedInput& script, const std::vector<double>& frameTimes) {
    Input input;
    std::vector<int> frames;
    for (size_t f = 0; f < frameTimes.size(); ++f) {
        input.BeginFrame();
        // Events come out in time order, so repeating the frame index once per delivered event
        // lines the result up with the script. Counts of 0, 2 and 1 give {1, 1, 2}.
        int count = script.Deliver(input, frameTimes[f]);
        frames.insert(frames.end(), static_cast<size_t>(count), static_cast<int>(f));
    }
    // Fills up with -1 for events no frame took. This relies on the script still holding its
    // delivered events, as events() sets the final length.
    frames.resize(script.events().size(), -1);
    return frames;
}

}  // namespace

TEST(ScriptedInput, AnEventGoesToTheFrameWhoseIntervalHoldsItsTime) {
    struct Case {
        const char* name;
        double eventTime;
        int frame;  // frames run at 0, 1/60, 2/60, 3/60
    };
    const double epsilon = 1e-9;
    for (Case c :
         {Case{"BeforeTheFirstFrame", -5.0, 0}, Case{"AtTheFirstFrame", 0.0, 0},
          Case{"JustAfterAFrame", epsilon, 1}, Case{"ExactlyAtAFrame", kFrame, 1},
          Case{"JustAfterThatFrame", kFrame + epsilon, 2},
          Case{"JustBeforeAFrame", 2 * kFrame - epsilon, 2}, Case{"AtTheLastFrame", 3 * kFrame, 3},
          Case{"AfterTheLastFrame", 3 * kFrame + epsilon, -1}}) {
        // A frame takes what lies after the previous frame's time up to and including its own. An
        // event at exactly 1/60 goes to frame 1, one a billionth later to frame 2, and the first
        // frame also takes everything earlier.
        ScriptedInput script;
        // Even for the earliest case the release comes at -5.0 + 10.0 = 5.0, long after the last
        // frame at 0.05.
        script.KeyPress(c.eventTime, Key::Space, 10.0);  // the release stays undelivered
        std::vector<int> frames = DeliveringFrames(script, {0, kFrame, 2 * kFrame, 3 * kFrame});
        EXPECT_EQ(frames[0], c.frame) << c.name;
        EXPECT_EQ(frames[1], -1) << c.name;
    }
}

TEST(ScriptedInput, EventsOfOneTimeKeepTheirOrderAndLateEventsGoToTheNextFrame) {
    ScriptedInput script;
    script.TouchDown(0.5, 1, {1, 1}).TouchDown(0.5, 2, {2, 2}).TouchUp(0.5, 1, {1, 1});
    Input input;
    input.BeginFrame();
    EXPECT_EQ(script.Deliver(input, 0.5), 3);
    // Finger 1 has already lifted, but its touch is still in the list because it began in this
    // frame.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    EXPECT_TRUE(script.finished());

    // An event for a time already passed cannot go back: the coming frame takes it.
    script.TouchUp(0.25, 2, {2, 2});
    script.TouchDown(0.75, 3, {3, 3});
    input.BeginFrame();
    // Takes the late event of 0.25 and leaves the one at 0.75 for a later call.
    EXPECT_EQ(script.Deliver(input, 0.6), 1);
    // Finger 2 is still at index 1, since finger 1 is showing its own end in this frame.
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(script.Deliver(input, 0.75), 1);
    EXPECT_TRUE(script.finished());
}

TEST(ScriptedInput, TapsClicksAndKeyPressesShowInTheFramesTheyBelongTo) {
    ScriptedInput script;
    const double t = 10 * kFrame + 0.004;   // inside the interval of frame 11
    script.Tap(t, {540, 960});              // down and up between two frames
    // Its up falls at 13/60 + 0.004, between frames 13 and 14, so frame 14 delivers it.
    script.Tap(t, {100, 100}, 3 * kFrame);  // held for three frames
    script.Click(t, {20, 30});
    script.KeyPress(t, Key::S, kFrame);

    Input input;
    for (int frame = 0; frame <= 16; ++frame) {
        input.BeginFrame();
        script.Deliver(input, frame * kFrame);
        if (frame == 11) {
            ASSERT_EQ(input.touchCount(), 2);
            EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
            EXPECT_EQ(input.GetTouch(0).position, Vector2(540, 960));
            EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
            // Overlapping taps need ids of their own; with a shared one, the second down would end
            // the first touch.
            EXPECT_NE(input.GetTouch(0).fingerId, input.GetTouch(1).fingerId);
            EXPECT_TRUE(input.GetMouseButtonDown(0));
            EXPECT_EQ(input.mousePosition(), Vector2(20, 30));
            EXPECT_TRUE(input.GetKeyDown(Key::S));
        } else if (frame == 12) {
            ASSERT_EQ(input.touchCount(), 2);
            EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
            EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Stationary);
            EXPECT_TRUE(input.GetMouseButtonUp(0));
            EXPECT_TRUE(input.GetKeyUp(Key::S));
        } else if (frame == 13) {
            ASSERT_EQ(input.touchCount(), 1);
            EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
        } else if (frame == 14) {  // lifted at 13/60 + 0.004
            ASSERT_EQ(input.touchCount(), 1);
            EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
        } else {
            // Frames 0 to 10 come before the events and frames 15 and 16 after the last touch is
            // gone, so nothing may show in them.
            EXPECT_EQ(input.touchCount(), 0) << "frame " << frame;
            EXPECT_FALSE(input.GetMouseButtonDown(0) || input.GetMouseButtonUp(0));
        }
    }
    EXPECT_TRUE(script.finished());
}

TEST(ScriptedInput, RewindDeliversTheScriptAgain) {
    ScriptedInput script;
    script.Click(0.1, {1, 1});
    Input input;
    // A click is two events, a press and a release, and both are due by 0.1, as the last check
    // shows.
    EXPECT_EQ(script.Deliver(input, 1.0), 2);
    EXPECT_EQ(script.Deliver(input, 2.0), 0);
    script.Rewind();
    EXPECT_FALSE(script.finished());
    EXPECT_EQ(script.Deliver(input, 0.1), 2);
}

TEST(ScriptedInput, AScriptThatLetsDeliveredEventsGoStaysTheSameSizeOverALongRun) {
    ScriptedInput script;
    script.SetKeepDelivered(false);
    Input input;
    size_t capacityAfterAFewFrames = 0;
    for (int frame = 1; frame <= 20000; ++frame) {
        const double now = frame * kFrame;
        script.Tap(now + 0.5 * kFrame, {10, 20}, 2 * kFrame);  // up two frames later
        input.BeginFrame();
        const int delivered = script.Deliver(input, now);
        // A tap's touch comes down in the next frame and goes up two frames after that.
        ASSERT_EQ(delivered, frame == 1 ? 0 : frame <= 3 ? 1 : 2) << "frame " << frame;
        // From frame 3 on, four events are still to come: the down of the newest tap and the ups
        // of the last three. At frame 3 those are the down of tap 3 and the ups of taps 1, 2 and
        // 3.
        EXPECT_EQ(script.events().size(), frame == 1   ? 2u
                                          : frame == 2 ? 3u
                                                       : 4u)
            << "only the events to come, frame " << frame;
        if (frame == 10) {
            capacityAfterAFewFrames = script.events().capacity();
        }
    }
    // An unchanged capacity since frame 10 shows that the storage is reused rather than growing
    // with the number of taps.
    EXPECT_EQ(script.events().capacity(), capacityAfterAFewFrames);

    // Keeping them again keeps what comes from then on.
    script.SetKeepDelivered(true);
    input.BeginFrame();
    // The time lies past every event, so the four left over are delivered together. They then
    // remain in events(), where the dropping mode would have left none.
    EXPECT_EQ(script.Deliver(input, 1e6), 4);
    EXPECT_EQ(script.events().size(), 4u);
}

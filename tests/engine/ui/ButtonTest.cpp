/*
 * Drives buttons with scripted touches, mouse clicks and direct calls, then checks which listeners
 * ran and how often. Script times count from the start of the run, while each RunFor only advances
 * the clock in 0.1 s frames, so a test picks its times to fall before or after a given run.
 * CountingButton ties every button to a local counter that has to outlive its clicks. Where
 * buttons overlap, the counters show which one took the touch.
 */
#include <stdexcept>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/InterfaceInput.h"

namespace UiTest {
namespace {

class ButtonTest : public UiFixture {};

TEST_F(ButtonTest, ATapFiresTheClickOnceWhenTheFingerLifts) {
    int clicks = 0;
    Button& button = CountingButton("Play", {540, 960}, clicks);
    // The finger lifts 20 right of and 10 away from the centre, still inside the button's half
    // size of 100 × 50. The first run stops at 0.2, between the down at 0.05 and the up at 0.35.
    script.TouchDown(0.05, 1, {540, 960}).TouchUp(0.35, 1, {560, 970});
    RunFor(0.2f);
    EXPECT_EQ(clicks, 0) << "not while the finger is down";
    EXPECT_TRUE(button.isPressed());
    RunFor(1.0f);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.isPressed());
}

TEST_F(ButtonTest, AMouseClickFiresLikeATap) {
    int clicks = 0;
    CountingButton("Play", {540, 960}, clicks);
    // The click is 90 and 40 away from the centre, just inside the half size of 100 × 50.
    script.Click(0.05, {450, 920});
    RunFor(0.5f);
    EXPECT_EQ(clicks, 1);
}

struct MissCase {
    const char* name;
    Vector2 down;
    Vector2 up;
    bool cancel;
};

// The button spans x 440 to 640, so 900 is clearly beside it. One counter serves all the cases and
// is never reset, since a click in any of them would be a failure.
TEST_F(ButtonTest, NothingFiresWhenTheTouchDoesNotBothStartAndEndOnTheButton) {
    const MissCase cases[] = {
        {"down and up beside it", {900, 960}, {900, 960}, false},
        {"down on it, up beside it", {540, 960}, {900, 960}, false},
        {"down beside it, up on it", {900, 960}, {540, 960}, false},
        {"down on it, then cancelled", {540, 960}, {540, 960}, true},
    };
    int clicks = 0;
    CountingButton("Play", {540, 960}, clicks);
    double t = 0.05;
    for (const MissCase& c : cases) {
        script.TouchDown(t, 7, c.down);
        if (c.cancel) {
            loop->RunFrame(0.1f);
            // The cancel goes straight to the input service and not through the script, so a frame
            // has to run first to deliver the touch down it refers to.
            services.input.TouchCanceled(7);  // arrives with the next frame's events
            RunFor(0.3f);
        } else {
            script.TouchUp(t + 0.1, 7, c.up);
            RunFor(0.4f);
        }
        // Script times are absolute, so each case starts 0.05 after the clock's present value:
        // 0.05, then about 0.45, then about 0.85.
        t = services.time.timeAsDouble() + 0.05;
        EXPECT_EQ(clicks, 0) << c.name;
    }
}

TEST_F(ButtonTest, AButtonThatIsNotInteractableTakesTheTapButFiresNothing) {
    int clicks = 0;
    int under = 0;
    CountingButton("Under", {540, 960}, under);
    // Same place as the button before it, but made later, so it lies on top and is the one the tap
    // meets.
    Button& button = CountingButton("Play", {540, 960}, clicks);
    button.SetInteractable(false);
    script.Tap(0.05, {540, 960});
    RunFor(0.5f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(under, 0) << "the button on top still swallows the touch";

    button.SetInteractable(true);
    // The first run took the clock to 0.5, so this tap lands in the second run.
    script.Tap(0.55, {540, 960});
    RunFor(0.5f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TwoFingersOnTwoButtonsInOneFrameFireBoth) {
    int left = 0;
    int right = 0;
    CountingButton("Left", {300, 960}, left);
    CountingButton("Right", {780, 960}, right);
    script.TouchDown(0.05, 1, {300, 960}).TouchDown(0.05, 2, {780, 960});
    script.TouchUp(0.15, 1, {300, 960}).TouchUp(0.15, 2, {780, 960});
    RunFor(0.5f);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

TEST_F(ButtonTest, TheTopmostButtonTakesTheTouch) {
    int first = 0;
    int second = 0;
    CountingButton("First", {540, 960}, first);
    CountingButton("Second", {560, 960}, second);  // a later sibling: drawn over the first
    // The two buttons span x 440 to 640 and 460 to 660, so 540 lies on both and only their order
    // decides.
    script.Tap(0.05, {540, 960});
    RunFor(0.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A canvas of higher sorting order is over every object of the first canvas, even one
    // made before.
    SceneObject& overlay = scene->CreateObject("Overlay");
    overlay.AddBehaviour<Canvas>().SetSortingOrder(-1);
    int low = 0;
    CountingButton("Low", {540, 960}, low, &overlay);
    script.Tap(0.65, {540, 960});
    RunFor(0.5f);
    // The count goes from 1 to 2 because this tap reached the second button again, not the one on
    // the overlay.
    EXPECT_EQ(second, 2) << "sorting order -1 is under the canvas of order 0";
    overlay.GetBehaviour<Canvas>()->SetSortingOrder(1);
    script.Tap(1.15, {540, 960});
    RunFor(0.5f);
    EXPECT_EQ(low, 1);
}

TEST_F(ButtonTest, TheButtonAboveTheTouchedGraphicTakesTheTouch) {
    int clicks = 0;
    Button& button = CountingButton("Play", {540, 960}, clicks);
    // The icon covers x 575 to 625, within the button, and has no Button of its own. The touch has
    // to be passed up from the icon to its parent.
    Image("Icon", {600, 960}, {50, 50}, &button.object());
    script.Tap(0.05, {600, 960});
    RunFor(0.5f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(InterfaceInput::ButtonAt(*scene, {600, 960}), &button);
    EXPECT_EQ(InterfaceInput::ButtonAt(*scene, {10, 10}), nullptr);
}

TEST_F(ButtonTest, AButtonDestroyedWhilePressedFiresNothing) {
    int clicks = 0;
    Button& button = CountingButton("Play", {540, 960}, clicks);
    script.TouchDown(0.05, 1, {540, 960}).TouchUp(0.35, 1, {540, 960});
    RunFor(0.2f);
    // The clock is at 0.2 here, so the button goes while the finger is down. The lift at 0.35 then
    // happens over the replacement, which never saw the touch begin.
    button.object().Destroy();
    int replacement = 0;
    CountingButton("Replacement", {540, 960}, replacement);
    RunFor(0.5f);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(replacement, 0) << "the touch began on another button";
}

TEST_F(ButtonTest, AFailingListenerIsLoggedAndTheOthersStillRun) {
    int clicks = 0;
    Button& button = CountingButton("Play", {540, 960}, clicks);
    // This listener stands between the two counting ones, so the test shows that the one before it
    // and the one after it both run.
    button.AddListener([] { throw std::runtime_error("no such menu"); });
    int after = 0;
    button.AddListener([&after] { ++after; });
    LogCapture log;
    // Clicks directly, without input or a frame. The result is true although one listener threw.
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(after, 1);
    // An assertion that ends the test, as the next line would otherwise index an empty list.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_EQ(log.errors()[0], "A click of the button \"Play\" failed: no such menu");
}

TEST_F(ButtonTest, ItsGraphicShowsPressedAndDisabled) {
    int clicks = 0;
    Button& button = CountingButton("Play", {540, 960}, clicks);
    UIImage& image = *button.object().GetBehaviour<UIImage>();
    script.TouchDown(0.05, 1, {540, 960}).TouchUp(0.25, 1, {540, 960});
    // Stops at 0.2 with the finger still down. The next run reaches 0.4, past the lift at 0.25.
    RunFor(0.2f);
    EXPECT_EQ(image.stateTint(), button.pressedTint);
    RunFor(0.2f);
    EXPECT_EQ(image.stateTint(), button.normalTint);
    button.SetInteractable(false);
    // A frame runs between the change and the check, so that the image can take up the disabled
    // tint.
    RunFor(0.1f);
    EXPECT_EQ(image.stateTint(), button.disabledTint);
}

}  // namespace
}  // namespace UiTest

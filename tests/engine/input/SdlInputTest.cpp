/*
 * Checks how SDL events are turned into calls on an Input. Small builders make finger, mouse and
 * key events, FeedEvent passes them on with the window size, and the tests then read the Input
 * back. FeedEvent's return value tells whether the event was an input event at all, even when it
 * changed nothing, so a caller can handle the rest itself. The tests also cover the key mapping
 * and the detection of touch devices.
 */
#include <gtest/gtest.h>

#include "engine/input/SdlInput.h"

using namespace Brindlewood::Engine;

namespace {

// SDL gives finger positions as fractions of the window, so these sizes set the expected pixels:
// 0.25 of 1080 is 270 and 0.5 of 1920 is 960.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// The default device id differs from SDL_MOUSE_TOUCHID, so the finger counts as a real one unless
// a test passes that id.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 42) {
    // SDL_Event is a union read according to its type, so the type and the matching member must be
    // set together. Zeroing it first gives the fields not set here a known value.
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A which of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a
// touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, Sint32 x, Sint32 y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// SDL sets repeat to a nonzero value on the key-down events it sends while a key is held.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat;
    return e;
}

}  // namespace

TEST(SdlInput, FingersBecomeTouchesInWindowPixels) {
    Input input;
    input.BeginFrame();
    EXPECT_TRUE(
        SdlInput::FeedEvent(input, Finger(SDL_FINGERDOWN, 5, 0.25f, 0.5f), kWidth, kHeight));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 5);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(270, 960));
    // Nothing here called SetTouchSupported: the finger event itself turned the flag on.
    EXPECT_TRUE(input.touchSupported());

    input.BeginFrame();
    SdlInput::FeedEvent(input, Finger(SDL_FINGERMOTION, 5, 0.5f, 0.75f), kWidth, kHeight);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(540, 1440));
    input.BeginFrame();
    SdlInput::FeedEvent(input, Finger(SDL_FINGERUP, 5, 1.0f, 1.0f), kWidth, kHeight);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    // A fraction of 1.0 maps to the full width and height, not to the last pixel inside the
    // window.
    EXPECT_EQ(input.GetTouch(0).position, Vector2(1080, 1920));
}

TEST(SdlInput, FingersDownTogetherAreSeparateTouchesAtTheirOwnPlaces) {
    // Three fingers land in one frame (as a browser's touch event with several changed
    // touches arrives): each is its own touch, in the order they came, at its own place.
    struct Landing {
        SDL_FingerID id;
        float x, y;
        Vector2 pixels;
    };
    // The ids are deliberately out of numeric order, so a list sorted by id instead of by landing
    // would fail.
    const Landing fingers[] = {{7, 0.25f, 0.5f, {270, 960}},
                               {3, 0.75f, 0.5f, {810, 960}},
                               {11, 0.5f, 0.125f, {540, 240}}};
    Input input;
    input.BeginFrame();
    for (const Landing& f : fingers) {
        SdlInput::FeedEvent(input, Finger(SDL_FINGERDOWN, f.id, f.x, f.y), kWidth, kHeight);
    }
    ASSERT_EQ(input.touchCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(input.GetTouch(i).fingerId, fingers[i].id) << i;
        EXPECT_EQ(input.GetTouch(i).phase, TouchPhase::Began) << i;
        EXPECT_EQ(input.GetTouch(i).position, fingers[i].pixels) << i;
    }

    // The middle finger lifts; the others stay down and begin nothing again.
    input.BeginFrame();
    SdlInput::FeedEvent(input, Finger(SDL_FINGERUP, 3, 0.75f, 0.5f), kWidth, kHeight);
    // The lifted finger still counts in the frame that shows its end.
    ASSERT_EQ(input.touchCount(), 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(2).phase, TouchPhase::Stationary);

    // Gone in the next frame; the same finger id landing again is a new touch.
    input.BeginFrame();
    SdlInput::FeedEvent(input, Finger(SDL_FINGERDOWN, 3, 0.1f, 0.9f), kWidth, kHeight);
    ASSERT_EQ(input.touchCount(), 3);
    // With finger 3 gone, finger 11 moves up from index 2 to 1. The new landing goes to the end of
    // the list and does not get its old place back.
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_EQ(input.GetTouch(1).fingerId, 11);
    EXPECT_EQ(input.GetTouch(2).fingerId, 3);
    EXPECT_EQ(input.GetTouch(2).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(2).position, Vector2(108, 1728));
}

TEST(SdlInput, MadeUpEventsAreNotCountedTwice) {
    Input input;
    input.BeginFrame();
    // SDL's mouse copies of touches, and its touch copies of the mouse, are input events that
    // change nothing.
    EXPECT_TRUE(SdlInput::FeedEvent(
        input, MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID), kWidth,
        kHeight));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = SDL_TOUCH_MOUSEID;
    // A nonzero x makes a wrongly accepted motion visible, as it would move mousePosition off its
    // starting value.
    motion.motion.x = 77;
    EXPECT_TRUE(SdlInput::FeedEvent(input, motion, kWidth, kHeight));
    EXPECT_TRUE(SdlInput::FeedEvent(input, Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID),
                                    kWidth, kHeight));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), Vector2());
    EXPECT_EQ(input.touchCount(), 0);
    // The touch copy of the mouse must not mark the device as having a touch screen either.
    EXPECT_FALSE(input.touchSupported());

    // The real mouse still counts.
    SdlInput::FeedEvent(input, MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20), kWidth,
                        kHeight);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), Vector2(10, 20));
}

TEST(SdlInput, MouseButtonsAndMotion) {
    struct Case {
        Uint8 sdlButton;
        int button;
    };
    // The numbering is not SDL's own order: SDL counts left, middle, right, while here the right
    // button is 1 and the middle one 2.
    for (Case c : {Case{SDL_BUTTON_LEFT, 0}, Case{SDL_BUTTON_RIGHT, 1}, Case{SDL_BUTTON_MIDDLE, 2},
                   Case{SDL_BUTTON_X1, 3}, Case{SDL_BUTTON_X2, 4}}) {
        // A new Input for each case keeps one button's state from reaching the next.
        Input input;
        input.BeginFrame();
        SdlInput::FeedEvent(input, MouseButton(SDL_MOUSEBUTTONDOWN, c.sdlButton, 1, 2), kWidth,
                            kHeight);
        EXPECT_TRUE(input.GetMouseButtonDown(c.button)) << int(c.sdlButton);
        input.BeginFrame();
        SdlInput::FeedEvent(input, MouseButton(SDL_MOUSEBUTTONUP, c.sdlButton, 3, 4), kWidth,
                            kHeight);
        EXPECT_TRUE(input.GetMouseButtonUp(c.button)) << int(c.sdlButton);
        // The release carries a position too, and it replaces the 1, 2 of the press.
        EXPECT_EQ(input.mousePosition(), Vector2(3, 4));
    }
    Input input;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 300;
    motion.motion.y = 400;
    EXPECT_TRUE(SdlInput::FeedEvent(input, motion, kWidth, kHeight));
    EXPECT_EQ(input.mousePosition(), Vector2(300, 400));
}

TEST(SdlInput, KeysByTheirMeaningWithoutRepeats) {
    struct Case {
        SDL_Keycode code;
        Key key;
    };
    // Two SDL codes may share a key: the main and the keypad Enter both give Key::Enter.
    for (Case c : {Case{SDLK_a, Key::A}, Case{SDLK_d, Key::D}, Case{SDLK_s, Key::S},
                   Case{SDLK_z, Key::Z}, Case{SDLK_0, Key::Digit0}, Case{SDLK_9, Key::Digit9},
                   Case{SDLK_SPACE, Key::Space}, Case{SDLK_ESCAPE, Key::Escape},
                   Case{SDLK_RETURN, Key::Enter}, Case{SDLK_KP_ENTER, Key::Enter},
                   Case{SDLK_LEFT, Key::Left}, Case{SDLK_RIGHT, Key::Right}, Case{SDLK_UP, Key::Up},
                   Case{SDLK_DOWN, Key::Down}, Case{SDLK_F1, Key::F1}, Case{SDLK_F12, Key::F12}}) {
        EXPECT_EQ(SdlInput::KeyFromSdl(c.code), c.key) << KeyName(c.key);
    }
    EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_CAPSLOCK), std::nullopt);

    Input input;
    input.BeginFrame();
    EXPECT_TRUE(SdlInput::FeedEvent(input, KeyEvent(SDL_KEYDOWN, SDLK_d), kWidth, kHeight));
    EXPECT_TRUE(input.GetKeyDown(Key::D));
    input.BeginFrame();
    EXPECT_TRUE(SdlInput::FeedEvent(input, KeyEvent(SDL_KEYDOWN, SDLK_d, 1), kWidth, kHeight));
    // FeedEvent accepted the repeat as an input event, but a held key must not count as pressed
    // again.
    EXPECT_FALSE(input.GetKeyDown(Key::D));
    // A key without a mapping is still an input event, so the answer is true although no key
    // changes.
    EXPECT_TRUE(SdlInput::FeedEvent(input, KeyEvent(SDL_KEYDOWN, SDLK_CAPSLOCK), kWidth, kHeight));
    SdlInput::FeedEvent(input, KeyEvent(SDL_KEYUP, SDLK_d), kWidth, kHeight);
    EXPECT_TRUE(input.GetKeyUp(Key::D));
}

TEST(SdlInput, OtherEventsAreLeftToTheCaller) {
    Input input;
    for (Uint32 type : {Uint32(SDL_QUIT), Uint32(SDL_WINDOWEVENT), Uint32(SDL_TEXTINPUT)}) {
        SDL_Event e{};
        e.type = type;
        // False tells the caller that the event is not input and still needs handling elsewhere.
        EXPECT_FALSE(SdlInput::FeedEvent(input, e, kWidth, kHeight)) << type;
    }
}

TEST(SdlInput, DetectsNoTouchScreenWithoutOne) {
    // The dummy video driver of the test run has no touch devices, like a desktop.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Input input;
    // Set to true first, so that the false below must come from DetectDevices and not from the
    // default.
    input.SetTouchSupported(true);
    SdlInput::DetectDevices(input);
    EXPECT_FALSE(input.touchSupported());
    // Balances the SDL_InitSubSystem above. It is reached even when the check before it fails,
    // because EXPECT, unlike ASSERT, lets the test go on.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

/*
 * Feeds button and key edges into an Input and checks which down, held and up flags each frame
 * shows. A table of edge sequences is crossed with a table of devices, so mouse buttons and keys
 * must pass the same cases through one parameterized test. That test opens a frame, feeds its
 * edges, then compares the flags as text. The remaining tests cover a long burst of clicks, the
 * mouse position, unknown button numbers and the lookup of keys by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/Key.h"

using namespace Brindlewood::Engine;

namespace {

// One frame's edges: 'P' press, 'R' release.
struct ButtonCase {
    const char* name;
    std::vector<std::string> frames;
    // Each frame as "down held up" flags, '-' when false: "DH-", "--U".
    std::vector<std::string> expected;
};

void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.name;
}

// The same rules hold for mouse buttons and keys.
struct Device {
    const char* name;
    // Plain function pointers are enough because the lambdas in the table capture nothing; the
    // Input is handed in on each call.
    void (*press)(Input&);
    void (*release)(Input&);
    std::string (*state)(const Input&);
};

std::string Flags(bool down, bool held, bool up) {
    return std::string(down ? "D" : "-") + (held ? "H" : "-") + (up ? "U" : "-");
}

const Device kDevices[] = {
    {"PrimaryMouseButton",
     [](Input& in) {
         in.MouseButtonPressed(0, {3, 4});
     },
     [](Input& in) {
         in.MouseButtonReleased(0, {3, 4});
     },
     [](const Input& in) {
         return Flags(in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0));
     }},
    {"SecondaryMouseButton",
     [](Input& in) {
         in.MouseButtonPressed(1, {3, 4});
     },
     [](Input& in) {
         in.MouseButtonReleased(1, {3, 4});
     },
     [](const Input& in) {
         return Flags(in.GetMouseButtonDown(1), in.GetMouseButton(1), in.GetMouseButtonUp(1));
     }},
    {"KeyD", [](Input& in) { in.KeyPressed(Key::D); }, [](Input& in) { in.KeyReleased(Key::D); },
     [](const Input& in) {
         return Flags(in.GetKeyDown(Key::D), in.GetKey(Key::D), in.GetKeyUp(Key::D));
     }},
};

// An edge that would hide an earlier one waits for a later frame. With "PRPR" fed at once, frame 0
// shows the first press (DH-), frame 1 the first release together with the second press (DHU), and
// frame 2 the second release (--U).
const ButtonCase kCases[] = {
    {"PressHoldRelease", {"P", "", "R", ""}, {"DH-", "-H-", "--U", "---"}},
    {"ClickBetweenFrames", {"PR", "", ""}, {"DH-", "--U", "---"}},
    {"TwoClicksBetweenFrames", {"PRPR", "", "", ""}, {"DH-", "DHU", "--U", "---"}},
    {"ReleaseAndPressBetweenFrames", {"P", "RP", "", "R"}, {"DH-", "DHU", "-H-", "--U"}},
    {"ClickWhileEarlierClickWaits", {"PR", "PR", "", ""}, {"DH-", "DHU", "--U", "---"}},
    {"ReleaseWithoutPressIsIgnored", {"R", "P"}, {"---", "DH-"}},
    {"RepeatedPressIsIgnored", {"P", "P", "R"}, {"DH-", "-H-", "--U"}},
};

}  // namespace

class ButtonFrames : public ::testing::TestWithParam<std::tuple<Device, ButtonCase>> {};

TEST_P(ButtonFrames, ShowEveryPressAndReleaseInOrder) {
    const auto& [device, c] = GetParam();
    Input input;
    for (size_t frame = 0; frame < c.frames.size(); ++frame) {
        // The frame must be opened before its edges are fed, and the flags read before the next
        // BeginFrame moves on.
        input.BeginFrame();
        for (char edge : c.frames[frame]) {
            (edge == 'P' ? device.press : device.release)(input);
        }
        // Both lists are indexed by frame, so a row needs an expected entry for each of its
        // frames.
        EXPECT_EQ(device.state(input), c.expected[frame]) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Input, ButtonFrames,
                         ::testing::Combine(::testing::ValuesIn(kDevices),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores, which limits the name fields of both tables. An
                             // example is KeyD_TwoClicksBetweenFrames.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

TEST(Input, ManyClicksInOneLongFrameStayPairedWhenTheQueueIsFull) {
    Input input;
    input.BeginFrame();
    for (int i = 0; i < 40; ++i) {
        input.MouseButtonPressed(0, {1, 1});
        input.MouseButtonReleased(0, {1, 1});
    }
    int downs = 0;
    int ups = 0;
    // The flags are read before BeginFrame so that the frame holding the 40 clicks is counted too.
    // The test leaves open how many clicks survive, but each counted press needs its release, and
    // the button must not end up held.
    for (int frame = 0; frame < 60; ++frame) {
        downs += input.GetMouseButtonDown(0) ? 1 : 0;
        ups += input.GetMouseButtonUp(0) ? 1 : 0;
        input.BeginFrame();
    }
    EXPECT_GT(downs, 1);
    EXPECT_EQ(downs, ups);
    EXPECT_FALSE(input.GetMouseButton(0));
}

TEST(Input, MouseButtonsAreIndependentAndTrackThePosition) {
    Input input;
    input.BeginFrame();
    input.MouseMoved({100, 200});
    EXPECT_EQ(input.mousePosition(), Vector2(100, 200));
    input.MouseButtonPressed(2, {110, 210});
    EXPECT_EQ(input.mousePosition(), Vector2(110, 210));
    EXPECT_TRUE(input.GetMouseButtonDown(2));
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    // Buttons the engine does not know are ignored, not an error.
    input.MouseButtonPressed(Input::kMouseButtonCount, {0, 0});
    input.MouseButtonPressed(-1, {0, 0});
    // Asking about an unknown button answers false as well, both one past the last index and below
    // zero.
    EXPECT_FALSE(input.GetMouseButtonDown(Input::kMouseButtonCount));
    EXPECT_FALSE(input.GetMouseButton(-1));
}

TEST(Key, NamesRoundTrip) {
    for (int i = 0; i < kKeyCount; ++i) {
        Key key = static_cast<Key>(i);
        // KeyFromName gives an optional, so a name that isn't found fails the comparison instead
        // of passing as some key.
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyFromName("space"), Key::Space);
    EXPECT_EQ(KeyFromName("d"), Key::D);
    EXPECT_EQ(KeyFromName("7"), Key::Digit7);
    EXPECT_EQ(KeyFromName("NoSuchKey"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
}

/*
 * Checks that a screen denser than a threshold gets its resolution cut once, and that other
 * screens are left alone. A counting screen is put among otherwise headless services, a scene with
 * the limiter runs a few frames on them, and the test reads the screen and the log afterwards.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/ScreenResolutionLimiter.h"

using namespace Brindlewood;
using Brindlewood::Tessellon::ScreenResolutionLimiter;

namespace {

// A phone screen of a chosen density that counts its resolution changes.
class PhoneScreen : public Engine::PlainScreen {
public:
    PhoneScreen(int width, int height, float dpi) : PlainScreen(width, height, dpi) {}
    // Counts the call before passing it on, so the base class still keeps the new size for the
    // tests to read.
    void SetResolution(int width, int height, bool fullScreen) override {
        ++resolutionChanges;
        PlainScreen::SetResolution(width, height, fullScreen);
    }
    int resolutionChanges = 0;
};

// A headless game's services shown on the phone's screen.
struct PhoneServices {
    explicit PhoneServices(PhoneScreen& screen)
        : services{headless.time,
                   headless.input,
                   headless.random,
                   screen,
                   headless.application,
                   headless.audio,
                   headless.store,
                   headless.resources,
                   headless.fonts,
                   headless.shapes,
                   headless.services().analytics} {}
    // Has to be declared before the services, which are put together from its members. The screen
    // comes from the caller and must outlive this struct.
    Engine::HeadlessServices headless;
    Engine::Services services;
};

struct DensityCase {
    const char* name;
    int width, height;
    float dpi;
    int expectedWidth, expectedHeight;
    bool overridden;
};

TEST(ScreenResolutionLimiter, OnlyAScreenDenserThanTheThresholdIsCutToThreeQuartersOnce) {
    // Three quarters of 1440 by 2560 are 1080 by 1920. For 1081 by 1921 they are 810.75 by
    // 1440.75, and the fractions are dropped. The threshold itself doesn't count as denser, and an
    // unknown density of 0 lies below it.
    const DensityCase cases[] = {
        {"denser", 1440, 2560, 515.0f, 1080, 1920, true},
        {"each dimension truncated", 1081, 1921, 401.0f, 810, 1440, true},
        {"exactly the threshold", 1440, 2560, 400.0f, 1440, 2560, false},
        {"less dense", 1080, 1920, 320.0f, 1080, 1920, false},
        {"density unknown", 1080, 1920, 0.0f, 1080, 1920, false},
    };
    for (const DensityCase& c : cases) {
        PhoneScreen screen(c.width, c.height, c.dpi);
        // Set up before the frames run, so the limiter's message is caught. Each case gets its own
        // log, screen and scene.
        Engine::LogCapture log;
        PhoneServices phone(screen);
        Engine::Scene scene{phone.services};
        Engine::FrameLoop loop(scene);
        // The threshold is set after the behaviour is added but before the first frame, in time
        // for the limiter to use it.
        scene.CreateObject("Screen Resolution Limiter")
            .AddBehaviour<ScreenResolutionLimiter>()
            ._dpiThreshold = 400.0f;
        // More than one frame, to show that the cut isn't repeated: a second one would turn 1080
        // by 1920 into 810 by 1440.
        for (int frame = 0; frame < 3; ++frame) {
            loop.RunFrame(1.0f / 60.0f);
        }
        EXPECT_EQ(screen.renderWidth(), c.expectedWidth) << c.name;
        EXPECT_EQ(screen.renderHeight(), c.expectedHeight) << c.name;
        EXPECT_EQ(screen.fullScreen(), c.overridden) << c.name;
        EXPECT_EQ(screen.resolutionChanges, c.overridden ? 1 : 0) << c.name << ": runs once";
        EXPECT_EQ(log.Contains("Overriding native resolution..."), c.overridden) << c.name;
    }
}

TEST(ScreenResolutionLimiter, WithoutAThresholdNothingChanges) {
    // Denser than the other cases, so only the threshold left unset can keep the resolution as it
    // is.
    PhoneScreen screen(1440, 2560, 800.0f);
    PhoneServices phone(screen);
    Engine::Scene scene{phone.services};
    Engine::FrameLoop loop(scene);
    scene.CreateObject("Limiter").AddBehaviour<ScreenResolutionLimiter>();
    loop.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(screen.resolutionChanges, 0);
}

}  // namespace

/*
 * Builds audio engines on the null, default and offline devices and checks what moves their clock.
 * The null device runs by itself, so its test polls until time has passed, while an offline engine
 * advances by exactly the frames its caller renders. The default device may end up on either the
 * sound card or the null device, and both are accepted. Clip loading is checked with a small WAV
 * file written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioError.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

using namespace Brindlewood::Engine;

namespace {

// Waits (without asserting any duration) until the clock has moved, or gives up after long.
bool ClockMoves(AudioEngine& engine) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < giveUp) {
        if (engine.dspTime() > 0.0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace

TEST(AudioEngine, TheNullDeviceRunsTheClockInWholeBuffersOnItsOwn) {
    AudioEngine engine(AudioDeviceKind::Null, 480);
    EXPECT_EQ(engine.device().name(), "null");
    EXPECT_EQ(engine.offline(), nullptr);
    ASSERT_TRUE(ClockMoves(engine));
    // Holds at whatever moment the count is read: 480 or 960 frames pass, 500 would mean a buffer
    // was split.
    EXPECT_EQ(engine.mixer().framesMixed() % 480, 0);
}

TEST(AudioEngine, TheDefaultDeviceStartsOnTheSoundCardOrFallsBackWithOneLine) {
    // Capturing starts before the engine is built, because the line is logged while the
    // constructor picks a device.
    LogCapture log;
    AudioEngine engine(AudioDeviceKind::Default);
    const std::string_view name = engine.device().name();
    ASSERT_TRUE(name == "sdl" || name == "null") << name;
    ASSERT_EQ(log.lines().size(), 1u);
    if (name == "sdl") {
        EXPECT_TRUE(log.Contains("buffer 512 frames")) << log.lines()[0].message;
        EXPECT_TRUE(log.Contains("estimated output latency"));
    } else {
        EXPECT_TRUE(log.Contains("null device"));
    }
}

TEST(AudioEngine, AnOfflineEngineMixesWhatItsCallerRendersAndNothingElse) {
    AudioEngine offline(AudioDeviceKind::Offline, 256);
    ASSERT_NE(offline.offline(), nullptr);
    EXPECT_EQ(offline.device().bufferFrames(), 256);
    EXPECT_EQ(offline.mixer().framesMixed(), 0);
    // 1000 is not a multiple of the 256-frame buffer, so the exact count shows that the mix is not
    // rounded up to 1024.
    offline.offline()->Render(1000);
    EXPECT_EQ(offline.mixer().framesMixed(), 1000);
}

TEST(AudioEngine, LoadsEachClipOnceAndReportsBadOnes) {
    auto root =
        std::filesystem::temp_directory_path() /
        ("tessellon-engine-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(root / "Audio");
    std::vector<float> click = {0.5f, -0.5f};
    WavFile::Write(root / "Audio/click.wav", click, 1, 48000, WavEncoding::Pcm16);
    Resources resources(root);
    AudioEngine engine(AudioDeviceKind::Offline);
    AudioClip& first = engine.LoadClip(resources, "Audio/click.wav");
    // The doubled slash spells the same file another way; equal addresses below show that both
    // calls gave the same clip.
    AudioClip& again = engine.LoadClip(resources, "Audio//click.wav");
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.name(), "click");
    EXPECT_EQ(first.sampleCount(), 2);
    EXPECT_THROW(engine.LoadClip(resources, "Audio/missing.wav"), ResourceError);
    std::filesystem::remove_all(root);
}

// tessellon-lab render-audio, run as the designers run it; its WAV files read back.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "tests/tools/lab/LabRunner.h"

using namespace Brindlewood::Engine;
namespace fs = std::filesystem;

namespace {

using LabRunner::Lab;
using LabRunner::Result;

// A file that cannot be opened yields no bytes here rather than an error, so the tests assert that
// the lab ended with status 0 before they read its output.
WavData Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    return WavFile::Decode(bytes, path.string());
}

// Lists the frames in which either channel is not exactly zero, in rising order. The samples are
// interleaved, left at 2f and right at 2f + 1, so this works for stereo only. There is no
// threshold: the faintest filter tail counts as sound.
std::vector<int64_t> SoundingFrames(const WavData& wav) {
    std::vector<int64_t> frames;
    for (int64_t f = 0; f < wav.frameCount(); ++f) {
        if (wav.samples[static_cast<size_t>(2 * f)] != 0.0f ||
            wav.samples[static_cast<size_t>(2 * f + 1)] != 0.0f) {
            frames.push_back(f);
        }
    }
    return frames;
}

// Takes both channels together over the frames from `from` up to but not including `to`, which
// must be larger or the division is by zero.
double Rms(const WavData& wav, int64_t from, int64_t to) {
    double sum = 0.0;
    for (int64_t i = 2 * from; i < 2 * to; ++i) {
        sum += static_cast<double>(wav.samples[static_cast<size_t>(i)]) *
               wav.samples[static_cast<size_t>(i)];
    }
    return std::sqrt(sum / static_cast<double>(2 * (to - from)));
}

// A resource folder with clips made for the test: one-frame clicks in each of the three
// folders, and a "velmora" that is a 5 kHz tone of exactly 100 periods, starting at its peak.
class RenderAudio : public ::testing::Test {
protected:
    RenderAudio() {
        // The test's name keeps tests that run at the same time in separate folders. The seed can
        // repeat from run to run, so the folder is emptied before use.
        root =
            fs::temp_directory_path() /
            ("tessellon-lab-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        for (const char* folder : {"Songs", "Notes", "Sfx"}) {
            fs::create_directories(root / "Audio" / folder);
        }
        // With a single non-zero sample, the frame that sounds is the frame the clip started on.
        const std::vector<float> click = {0.5f};
        WavFile::Write(root / "Audio/Songs/hum.wav", click, 1, 48000, WavEncoding::Pcm16);
        WavFile::Write(root / "Audio/Notes/C5.wav", click, 1, 48000, WavEncoding::Pcm16);
        WavFile::Write(root / "Audio/Sfx/coin2.wav", click, 1, 48000, WavEncoding::Pcm16);
        // A 5 kHz period is 9.6 samples at 48000 a second, so 100 periods fill exactly 960. The
        // sample after the last would equal the first, which lets the tone loop without a step.
        std::vector<float> tone(960);
        for (size_t i = 0; i < tone.size(); ++i) {
            tone[i] =
                0.5f * static_cast<float>(std::cos(2 * std::numbers::pi * 5000.0 * i / 48000.0));
        }
        WavFile::Write(root / "Audio/Songs/velmora.wav", tone, 1, 48000, WavEncoding::Float32);
    }
    ~RenderAudio() override { fs::remove_all(root); }

    // Adds the resource folder and the output path after the options under test, so a refused
    // command line is refused for those options and not for a missing --out.
    Result Render(const std::string& options) {
        return Lab("render-audio " + options + " --resources \"" + root.string() + "\" --out \"" +
                   out().string() + "\"");
    }
    fs::path out() const { return root / "out.wav"; }

    fs::path root;
};

}  // namespace

TEST_F(RenderAudio, EachClipStartsOnTheSampleOfItsTimeInEitherEncoding) {
    for (const char* bits : {"16", "32"}) {
        // The schedule is out of time order and uses C5 twice, so neither sorted input nor
        // distinct names may be assumed.
        const Result r = Render(std::string("--seconds 1.5 --bits ") + bits +
                                " --schedule C5@0.25,coin2@0.1234567,hum@1.0000104,C5@0.5");
        ASSERT_EQ(r.status, 0) << r.output;
        const WavData wav = Read(out());
        EXPECT_EQ(wav.channels, 2);
        EXPECT_EQ(wav.sampleRate, 48000);
        EXPECT_EQ(wav.frameCount(), 72000);
        // round(t × 48000): 5925.9 → 5926, 12000, 24000, 48000.5 → 48000 (just below half).
        // The song folder's click plays on the music bus, whose filter lets it ring on after
        // its start; only the starts are counted.
        std::vector<int64_t> starts = SoundingFrames(wav);
        // The frames are sorted, so this drops what comes after 48000 and keeps 48000 itself. A
        // stray sound before the last start would still be seen.
        starts.erase(std::upper_bound(starts.begin(), starts.end(), 48000), starts.end());
        EXPECT_EQ(starts, (std::vector<int64_t>{5926, 12000, 24000, 48000})) << bits;
    }
}

TEST_F(RenderAudio, MusicLoopsFromTheStartAndTheCutoffDarkensIt) {
    // 32-bit output is needed for the comparison below: one step of 16-bit audio is about 3e-5,
    // more than the 1e-5 allowed.
    ASSERT_EQ(Render("--seconds 0.5 --music --bits 32").status, 0);
    const WavData open = Read(out());
    // The tone begins at its peak, so its first frame is not zero; a sine starting from zero would
    // appear to begin a frame late.
    EXPECT_EQ(SoundingFrames(open).front(), 0);
    // The first pass is left out because the music filter is still settling in it. The last
    // comparison reads frame 19199 + 960 = 20159, inside the 24000 rendered.
    for (int64_t f = 960; f < 960 * 20; ++f) {  // pass after pass, without a gap
        ASSERT_NEAR(open.samples[static_cast<size_t>(2 * f)],
                    open.samples[static_cast<size_t>(2 * (f + 960))], 1e-5)
            << "frame " << f;
    }
    // 0.5 / √2 is the level of the tone, about 0.354, and the centre position multiplies it by
    // 0.707, giving 0.25.
    EXPECT_NEAR(Rms(open, 0, 24000), 0.25, 0.01);  // 0.5 peak, −3 dB per side at the centre

    ASSERT_EQ(Render("--seconds 0.5 --music --cutoff 500").status, 0);
    // 5000 Hz is 3.3 octaves above 500 Hz, so about 40 dB should be lost, and -35 leaves some
    // room. Both levels are measured from frame 4800, after the first 0.1 s in which the filter
    // settles.
    const WavData dark = Read(out());
    // More than three octaves above a 12 dB/octave cutoff.
    EXPECT_LT(20.0 * std::log10(Rms(dark, 4800, 24000) / Rms(open, 4800, 24000)), -35.0);
}

TEST_F(RenderAudio, ABadCommandLineIsRefusedWithItsReasonAndStatus2) {
    // Render puts --resources after the options, so a bare "--seconds" is followed by another
    // option, which must not be taken as its value; "-5" and "-1" on the other hand are read as
    // values and fail on their range. 1e999 is too large for a double but still counts as a number
    // out of range, while "nan" counts as no number. An empty entry between two commas is an error
    // and is not skipped.
    const struct {
        const char* options;
        const char* reason;
    } cases[] = {
        {"--seconds 1 --schedule C5@1 --bogus 3", "unknown option --bogus"},
        {"--seconds", "--seconds needs a value"},
        {"--seconds abc", "--seconds: \"abc\" is not a number"},
        {"--seconds 0",
         "--seconds: 0 is out of range; allowed are numbers above 0 and at most 3600"},
        {"--seconds 3601", "--seconds: 3601 is out of range"},
        {"--seconds 1e999", "--seconds: 1e999 is out of range"},
        {"--seconds 1 --schedule C5", "\"C5\" is not NAME@SECONDS"},
        {"--seconds 1 --schedule C5@", "--schedule C5: \"\" is not a number"},
        {"--seconds 1 --schedule C5@1,,coin2@2", "\"\" is not NAME@SECONDS"},
        {"--seconds 1 --schedule C5@-1",
         "--schedule C5: -1 is out of range; allowed are numbers from 0 to 3600"},
        {"--seconds 1 --schedule C5@2e14", "--schedule C5: 2e14 is out of range"},
        {"--seconds 1 --schedule C5@nan", "--schedule C5: \"nan\" is not a number"},
        {R"sh(--seconds 1 --schedule "$(printf 'C5\033[2J@1')")sh",
         "\"C5\\x1b[2J\" is not a clip name"},
        {"--seconds 1 --schedule ../C5@1", "\"../C5\" is not a clip name"},
        {"--seconds 1 --cutoff -5",
         "--cutoff: -5 is out of range; allowed are numbers above 0 and at most 24000"},
        {"--seconds 1 --cutoff 1e9", "--cutoff: 1e9 is out of range"},
        {"--seconds 1 --bits 24", "--bits: \"24\" is neither 16 nor 32"},
        {"--seconds 1 --music --music", "--music is given twice"},
    };
    for (const auto& c : cases) {
        const Result r = Render(c.options);
        EXPECT_EQ(r.status, 2) << c.options << "\n" << r.output;
        EXPECT_NE(r.output.find(c.reason), std::string::npos) << c.options << "\n" << r.output;
        // The reason alone is not enough: each refusal also has to print the usage.
        EXPECT_NE(r.output.find("usage: tessellon-lab render-audio"), std::string::npos);
    }
    // Called without Render, which would have supplied the missing --out.
    EXPECT_EQ(Lab("render-audio --seconds 1").status, 2) << "--out is required";
    EXPECT_EQ(Lab("no-such-command").status, 2);
}

TEST_F(RenderAudio, AMissingClipOrAnUnwritableFileFailsWithStatus1AndNoFile) {
    // The name is well formed, so the command line is accepted and the failure is status 1 rather
    // than 2; the clip is simply not among those the fixture wrote.
    Result r = Render("--seconds 1 --schedule tom_high@0.5");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("no clip named \"tom_high\""), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(out()));

    // Render would name a path that can be written, so the command is spelled out here. The
    // missing folder is expected to stop the write, not to be created.
    r = Lab("render-audio --seconds 1 --resources \"" + root.string() + "\" --out \"" +
            (root / "missing-folder/x.wav").string() + "\"");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("missing-folder/x.wav"), std::string::npos) << r.output;
}

// The game's own sounds, from the build's assets (the default resource folder).
TEST(RenderAudioWithTheGamesSounds, NotesAndEffectsStartExactlyWhereTheyAreScheduled) {
    const fs::path file =
        fs::temp_directory_path() /
        ("tessellon-lab-sounds-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".wav");
    for (const char* name : {"C5", "tom_low", "coin2", "finish_long"}) {
        const Result r = Lab(std::string("render-audio --seconds 1.5 --schedule ") + name +
                             "@1.0 --out \"" + file.string() + "\"");
        ASSERT_EQ(r.status, 0) << r.output;
        // 1.0 × 48000 = 48000. This holds only if the sound file itself opens with a sample that
        // is not zero, so silence at the head of one of these sounds fails here too.
        EXPECT_EQ(SoundingFrames(Read(file)).front(), 48000) << name;
    }
    const Result r = Lab("render-audio --seconds 4 --music --schedule C5@1.0,coin2@2.5 --out \"" +
                         file.string() + "\"");
    ASSERT_EQ(r.status, 0) << r.output;
    // 4 × 48000 frames: with looping music the length is still set by --seconds alone.
    EXPECT_EQ(Read(file).frameCount(), 192000);
    fs::remove(file);
}

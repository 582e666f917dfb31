// tessellon-lab's playing commands run as the designers run them.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "engine/audio/WavFile.h"
#include "tests/tools/lab/LabRunner.h"

namespace {

namespace fs = std::filesystem;
using LabRunner::Lab;

// Parses each line as a JSON document of its own. The parser throws on a line that is not JSON, a
// blank one included, which fails the calling test; callers therefore run the lab with its error
// output left out.
std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

TEST(AutoplayCommand, PrintsTheConfigurationThenTheEventsThenTheSummary) {
    const auto result = Lab("autoplay --level 3 --fps 50", false);
    ASSERT_EQ(result.status, 0) << result.output;
    const auto lines = JsonLines(result.output);
    // Configuration, at least one event, summary. It has to be an assertion, because front() and
    // back() on an empty vector are undefined.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front()["event"], "config");
    EXPECT_EQ(lines.front()["bpm"], 120);
    EXPECT_TRUE(lines.front().contains("enableTileTapDelay"));
    EXPECT_EQ(lines.back()["event"], "summary");
    EXPECT_TRUE(lines.back()["finished"].get<bool>());
    // Several events may share a frame, so the numbers may repeat but never fall; starting from 0
    // also rules out negative frames.
    int64_t lastFrame = 0;
    for (const auto& line : lines) {
        // Reading a missing key from a const JSON object is undefined, so the key is checked
        // before it is used.
        ASSERT_TRUE(line.contains("frame")) << line.dump();
        EXPECT_GE(line["frame"].get<int64_t>(), lastFrame);
        lastFrame = line["frame"];
    }
    // The same run prints the same lines.
    EXPECT_EQ(Lab("autoplay --level 3 --fps 50", false).output, result.output);
}

TEST(AutoplayCommand, ALevelThatDoesNotLoadEndsTheRunWithOneLineAndStatus1) {
    const fs::path root =
        fs::temp_directory_path() / ("tessellon-lab-broken-level-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "LevelFiles");
    // Real sounds and fonts are copied in, so that the level is what stops the run and not a
    // missing asset.
    fs::copy(TESSELLON_TEST_ASSETS_DIR "/Audio", root / "Audio", fs::copy_options::recursive);
    fs::copy(TESSELLON_TEST_ASSETS_DIR "/fonts", root / "fonts", fs::copy_options::recursive);
    std::ofstream(root / "level_manifest") << "broken";
    std::ofstream(root / "LevelFiles/broken") << "2,3,3\n1,1,1,0";
    // Level 2 is the manifest's single entry here, as the file named in the expected message
    // shows.
    const auto result = Lab("autoplay --level 2 --resources \"" + root.string() + "\"");
    EXPECT_EQ(result.status, 1);
    // Both output streams are counted together, so one newline means that neither a configuration
    // line nor a second message came out beside the error.
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
    EXPECT_NE(result.output.find("LevelFiles/broken:2:"), std::string::npos) << result.output;
    fs::remove_all(root);
}

TEST(AutoplayCommand, DamagedSavedDataNeverStopsARun) {
    struct Case {
        const char* name;
        const char* saved;
        const char* said;          // in the lab's error output
        const char* currentWorld;  // saved on the first frame
    };
    // The cases differ in how much of the save survives. 1e400 is beyond the range of a double, so
    // the parser gives up on the document and the run starts in "starfield". A text where
    // HighScore needs a number costs that entry alone, and "embers" stays current. In the last
    // case the file is well formed but "embers" is missing from the owned worlds, so the current
    // world falls back to "starfield". UnlockedWorlds is itself JSON kept inside a string, hence
    // the doubled escaping.
    const Case cases[] = {
        {"NumberTooLarge",
         R"({"format": "Tessellon saved data", "version": 1, "ints": {"HighScore": 1e400},
             "strings": {}, "hex": {}})",
         "number overflow", "starfield"},
        {"OneBadEntry",
         R"({"format": "Tessellon saved data", "version": 1,
             "ints": {"HighScore": "many", "FinishedLevel": 4},
             "strings": {"CurrentWorld": "embers", "UnlockedWorlds": "{\"worldNames\":[\"starfield\",\"embers\"]}"},
             "hex": {}})",
         "dropped the entry \"HighScore\"", "embers"},
        {"CurrentWorldNotOwned",
         R"({"format": "Tessellon saved data", "version": 1, "ints": {},
             "strings": {"CurrentWorld": "embers", "UnlockedWorlds": "{\"worldNames\":[]}"},
             "hex": {}})",
         "does not own", "starfield"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = fs::temp_directory_path() /
                             ("tessellon-lab-saves-" + std::to_string(::getpid()) + c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "SavedData.json") << c.saved;
        // Error output is left in, because the complaint about the save is looked for in it.
        const auto run = Lab("autoplay --level 2 --save-dir \"" + dir.string() + "\"");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << run.output;
        // Read back after the lab has exited: the file now holds what the run saved, which must
        // parse again and must list "starfield" as owned even where the planted list was empty.
        std::ifstream file(dir / "SavedData.json");
        const auto saved = nlohmann::json::parse(file);
        EXPECT_EQ(saved["strings"]["CurrentWorld"], c.currentWorld);
        EXPECT_NE(saved["strings"]["UnlockedWorlds"].get<std::string>().find("starfield"),
                  std::string::npos);
        fs::remove_all(dir);
    }
}

TEST(LabCommands, BadCommandLinesAreRefusedWithStatus2) {
    // Some of these fail by what is missing: 40 ms of latency is refused for want of a buffer
    // size, as the same latency beside a buffer of 512 is accepted in the next test. A buffer of 8
    // is below the smallest allowed, 16.
    for (const char* args :
         {"autoplay", "autoplay --level 0", "autoplay --level 3 --fps x",
          "autoplay --level 3 --device-buffer 8", "autoplay --level 3 --device-latency-ms 40",
          "autoplay --level 3 --device-buffer 512 --device-latency-ms -1",
          "render --level 3 --out x.png", "audio --level 3 --at 2", "check-levels --level 3"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(Lab(args).status, 2);
    }
}

// On a simulated sound card every verdict still names the frame-clock moment it was judged
// against, and a tap exactly on it is judged exact.
TEST(AutoplayCommand, EveryVerdictCarriesTheMomentItWasJudgedAgainst) {
    // The rates are chosen to not line up: at level 3's 120 beats a minute a beat lasts 0.5 s,
    // which is 29.5 frames at 59 a second. Judging against the nearest frame would therefore show
    // up as a delta other than zero.
    const auto result =
        Lab("autoplay --level 3 --fps 59 --device-buffer 512 --device-latency-ms 40", false);
    ASSERT_EQ(result.status, 0) << result.output;
    int verdicts = 0;
    for (const auto& line : JsonLines(result.output)) {
        if (line["event"] == "verdict") {
            ++verdicts;
            ASSERT_TRUE(line["target_time"].is_number()) << line.dump();
            EXPECT_EQ(line["kind"], "success");
            // Compared exactly, without a tolerance: autoplay taps on the very moment that the
            // verdict is measured from.
            EXPECT_EQ(line["delta"], 0.0);
        }
    }
    // Without this count a run that printed no verdict at all would pass, since the loop would
    // have checked nothing.
    EXPECT_GT(verdicts, 3);
    EXPECT_TRUE(JsonLines(result.output).back()["finished"].get<bool>());
}

TEST(LabCommands, NumbersOutOfRangeAreRefusedWithTheRangeAndNamesShownEscaped) {
    // Numbers must come back as they were typed, 1e9 and not 1000000000. 60.5 lies between 10 and
    // 1000 yet is refused, because whole numbers are required; 2147483648 is one more than a
    // 32-bit int holds. In the last two cases the shell's printf produces real control bytes,
    // octal 033 and 007, which the lab must print as the visible text \x1b and \x07. Those two
    // need the "sh" raw-string delimiter, as their text contains a parenthesis followed by a
    // quote.
    const struct {
        const char* args;
        const char* said;
    } cases[] = {
        {"autoplay --level 3 --fps 1e9",
         "--fps: 1e9 is out of range; allowed are whole numbers from 10 to 1000"},
        {"autoplay --level 3 --fps 9", "--fps: 9 is out of range"},
        {"autoplay --level 3 --device-buffer 1e9",
         "--device-buffer: 1e9 is out of range; allowed are whole numbers from 16 to 16384"},
        {"autoplay --level 3 --fps 60.5", "--fps: 60.5 is out of range"},
        {"autoplay --level 2147483648",
         "--level: 2147483648 is out of range; allowed are whole "
         "numbers from 1 to 2147483647"},
        {"autoplay --level 3 --seed 1e300", "--seed: 1e300 is out of range"},
        {"autoplay --level 3 --miss-at 0", "--miss-at: 0 is out of range"},
        {"autoplay --level 3 --timing-error-ms 5000", "--timing-error-ms: 5000 is out of range"},
        {"render --level 3 --at 1e9 --out x.png", "--at: 1e9 is out of range"},
        {"audio --level 3 --seconds -1 --out x.wav", "--seconds: -1 is out of range"},
        {R"sh(autoplay --level 3 "--$(printf '\033]0;owned\007')")sh",
         "unknown option --\\x1b]0;owned\\x07"},
        {R"sh("$(printf '\033[2Jwipe')")sh", "unknown command \"\\x1b[2Jwipe\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto result = Lab(c.args);
        EXPECT_EQ(result.status, 2) << result.output;
        EXPECT_NE(result.output.find(c.said), std::string::npos) << result.output;
        EXPECT_EQ(result.output.find('\x1b'), std::string::npos) << "a raw escape reached the "
                                                                    "terminal";
    }
}

// The lab's own run folders left in a temporary folder.
std::vector<std::string> RunFolders(const fs::path& temporary) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(temporary)) {
        // rfind with position 0 can match only at the start, so this tests for the prefix without
        // searching the rest of the name.
        if (entry.path().filename().string().rfind("tessellon-lab-run-", 0) == 0) {
            found.push_back(entry.path().filename().string());
        }
    }
    return found;
}

TEST(LabCommands, ALabStoppedPartWayLeavesNoSavedDataFolderBehind) {
    // The lab is pointed here through TMPDIR, so run folders of other labs on the machine are
    // neither counted nor cleared by this test.
    const fs::path temporary =
        fs::temp_directory_path() / ("tessellon-lab-stops-" + std::to_string(::getpid()));
    fs::remove_all(temporary);
    fs::create_directories(temporary);
    // The tutorial at 1000 frames a second runs long enough to be stopped in the middle.
    const std::string run = "TMPDIR=\"" + temporary.string() + "\" timeout -s {} 0.4 \"" +
                            TESSELLON_LAB_PATH + "\" autoplay --level 1 --fps 1000 >/dev/null 2>&1";
    for (const char* signal : {"TERM", "INT", "HUP"}) {
        SCOPED_TRACE(signal);
        std::string command = run;
        // Puts the signal's name in place of the two characters "{}" in the timeout command.
        command.replace(command.find("{}"), 2, signal);
        // The exit status says only that the run was cut short, so it is not checked. timeout
        // waits for the lab after signalling it, so the lab has finished its own clearing up
        // before the folder is listed.
        std::system(command.c_str());
        EXPECT_EQ(RunFolders(temporary), std::vector<std::string>{});
    }
    // SIGKILL cannot be caught: the next lab run clears what the killed one left.
    std::string killed = run;
    killed.replace(killed.find("{}"), 2, "KILL");
    std::system(killed.c_str());
    // If the kill came before the lab had made its folder, the list is empty and there is nothing
    // to wait for.
    for (const std::string& left : RunFolders(temporary)) {
        // The killed lab may linger a moment as an unreaped process; its folder is cleared once
        // it is gone.
        const std::string pid = left.substr(std::string("tessellon-lab-run-").size());
        // What follows the prefix starts with the process id, up to a dash: "4711-x" gives
        // /proc/4711. That entry exists for as long as the process does, even unreaped.
        const fs::path process = "/proc/" + pid.substr(0, pid.find('-'));
        // At most 500 waits of 10 ms, about 5 seconds, so a process that never goes away cannot
        // hang the test.
        for (int wait = 0; wait < 500 && fs::exists(process); ++wait) {
            ::usleep(10000);
        }
    }
    std::system(("TMPDIR=\"" + temporary.string() + "\" \"" + TESSELLON_LAB_PATH +
                 "\" autoplay --level 3 >/dev/null 2>&1")
                    .c_str());
    // Empty means two things: the last run cleared the killed lab's folder and also removed its
    // own.
    EXPECT_EQ(RunFolders(temporary), std::vector<std::string>{});
    fs::remove_all(temporary);
}

TEST(RenderAndAudioCommands, WriteThePictureAndTheSoundOfARun) {
    const fs::path dir =
        fs::temp_directory_path() / ("tessellon-lab-outputs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto png = dir / "frame.png";
    const auto wav = dir / "run.wav";
    ASSERT_EQ(Lab("render --level 3 --at 5.0 --out \"" + png.string() + "\"").status, 0);
    ASSERT_EQ(Lab("audio --level 3 --seconds 3 --device-buffer 1024 --out \"" + wav.string() + "\"")
                  .status,
              0);
    // A rough floor that rules out an empty or cut-off file; what the picture shows is not
    // examined.
    EXPECT_GT(fs::file_size(png), 1000u);
    std::ifstream in(wav, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    const auto sound = Brindlewood::Engine::WavFile::Decode(bytes, wav.string());
    EXPECT_EQ(sound.channels, 2);
    // 144000 frames are 140.625 buffers of 1024, so the length must follow the seconds asked for
    // and not be rounded up to whole buffers, which would give 144384.
    EXPECT_EQ(sound.frameCount(), 3 * 48000);
    fs::remove_all(dir);
}

}  // namespace

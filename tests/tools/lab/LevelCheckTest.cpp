/*
 * Runs CheckLevels inside the test process and pins both the status it returns and the text it
 * prints. Most tests build a LevelFolder, write a manifest and a few level files into it, then
 * call Check for the pair of status and output. Warnings leave the status at 0 and the closing
 * "ok:" line in place; an error gives 1 and no such line. The first test reads the assets named by
 * the build instead of a folder of its own.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tools/lab/LevelCheck.h"

namespace {

namespace fs = std::filesystem;
using Brindlewood::Tessellon::Lab::CheckLevels;

// A resource folder of its own per test, with a manifest and level files written as given.
class LevelFolder {
public:
    LevelFolder() {
        static int counter = 0;
        // The process id separates test processes running side by side, the counter separates
        // folders within one process.
        _root = fs::temp_directory_path() /
                ("tessellon-check-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An earlier process may have had the same id, so anything left under this name goes
        // first; stale level files would change the result.
        fs::remove_all(_root);
        fs::create_directories(_root / "LevelFiles");
    }
    ~LevelFolder() { fs::remove_all(_root); }

    void Write(const std::string& path, const std::string& text) {
        // The unnamed stream closes at the end of the statement, so the text is on disk before
        // Check reads it.
        std::ofstream(_root / path, std::ios::binary) << text;
    }
    std::pair<int, std::string> Check() {
        std::ostringstream out;
        int status = CheckLevels(_root, out);
        return {status, out.str()};
    }

private:
    fs::path _root;
};

TEST(CheckLevels, TheShippedLevelsAllLoadWithoutWarnings) {
    std::ostringstream out;
    EXPECT_EQ(CheckLevels(TESSELLON_TEST_ASSETS_DIR, out), 0) << out.str();
    EXPECT_EQ(out.str().rfind("ok: ", 0), 0u) << out.str();
    EXPECT_EQ(out.str().find("warning"), std::string::npos) << out.str();
}

TEST(CheckLevels, CountsTheManifestEntriesAndWarnsAboutOddTargets) {
    LevelFolder folder;
    folder.Write("level_manifest", "# the order of play\na\nb");
    folder.Write("LevelFiles/a", "2,3,3\n1,1,1,0,0\n1,5,1,1,1\n3,1,1,1,1");
    // Cells count from 0, so x=3 is just past the grid; one line can earn two warnings.
    folder.Write("LevelFiles/b", "1,3,3\n1,1,0,3,0,C5");
    auto [status, out] = folder.Check();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out,
              "LevelFiles/a:3: warning: count 5 is outside 1-4\n"
              "LevelFiles/a:4: warning: bar 3 is beyond the level's 2 bars\n"
              "LevelFiles/b:2: warning: cell x=3, y=0 is outside the 3 x 3 grid; the target "
              "never reaches a tile\n"
              "LevelFiles/b:2: warning: sixteenth 0 is outside 1-4\n"
              "ok: 2 levels\n");
}

TEST(CheckLevels, ReportsEveryBrokenLevelWithItsFileAndLine) {
    LevelFolder folder;
    folder.Write("level_manifest", "good\nbad_field\nmissing\nshort_line");
    folder.Write("LevelFiles/good", "1,3,3\n1,1,1,0,0");
    folder.Write("LevelFiles/bad_field", "1,3,3\n1,1,1,0,0\n1,x,1,0,0");
    folder.Write("LevelFiles/short_line", "1,3,3\n1,1,1,0,0\n");
    auto [status, out] = folder.Check();
    EXPECT_EQ(status, 1);
    std::istringstream lines(out);
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line)) {
        all.push_back(line);
    }
    // The checks below index three entries, so a different count has to stop the test here.
    ASSERT_EQ(all.size(), 3u) << out;
    EXPECT_EQ(all[0].rfind("LevelFiles/bad_field:3: ", 0), 0u) << all[0];
    EXPECT_EQ(all[1].rfind("level_manifest:3: level \"missing\"", 0), 0u) << all[1];
    EXPECT_EQ(all[2].rfind("LevelFiles/short_line:3: ", 0), 0u) << all[2];
    EXPECT_EQ(out.find("ok:"), std::string::npos);
}

TEST(CheckLevels, PositionsBeyondTheGamesSixteenthsAreReportedWithTheirField) {
    LevelFolder folder;
    folder.Write("level_manifest", "long\nfar\nfine");
    // The end is 600000000 × 16 + 1 = 9600000001, past what 32 bits hold, so it must be computed
    // in a wider type.
    folder.Write("LevelFiles/long", "600000000,3,3\n1,1,1,0,0");
    // In bar 1 the count lands at (-2147483648 - 1) × 4 + 1 = -8589934595.
    folder.Write("LevelFiles/far", "2,3,3\n1,1,1,0,0\n1,-2147483648,1,0,0");
    // Bar 1, count 1 adds nothing, so the position is exactly the upper limit: still in range,
    // hence a warning and no error.
    folder.Write("LevelFiles/fine", "2,3,3\n1,1,2147483647,0,0");
    auto [status, out] = folder.Check();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out,
              "LevelFiles/long:1: field 1 (nBars) 600000000 puts the level's end at sixteenth "
              "9600000001, outside the game's range of sixteenths (-2147483648 to 2147483647)\n"
              "LevelFiles/far:3: field 2 (count) -2147483648 puts the count at sixteenth "
              "-8589934595, outside the game's range of sixteenths (-2147483648 to "
              "2147483647)\n"
              "LevelFiles/fine:2: warning: sixteenth 2147483647 is outside 1-4\n");
}

TEST(CheckLevels, AManifestThatNamesNoLevelFails) {
    LevelFolder folder;
    folder.Write("level_manifest", "# nothing yet");
    auto [status, out] = folder.Check();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "level_manifest:1: the manifest names no level\n");
}

}  // namespace

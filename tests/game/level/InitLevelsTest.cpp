/*
 * Runs the level loading system against real files in a temporary folder and checks both what it
 * stores and how it fails. A test writes a manifest and level files, initializes the system, then
 * reads either the loaded levels from the game context or the error text. Manifest names are
 * looked up below LevelFiles, and a failed load must leave the game without loaded levels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/Fixture.h"
#include "engine/resources/Resources.h"
#include "game/level/InitLevelsSystem.h"
#include "game/shared/LevelUtils.h"

using namespace TestSupport;
namespace fs = std::filesystem;

namespace {

// A resource folder of the test's own, made fresh for each test.
class InitLevels : public GameFixture, public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("tessellon-levels-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an interrupted run may have left under the same name.
        fs::remove_all(root);
        fs::create_directories(root / "resources" / "LevelFiles");
        resources = std::make_unique<Engine::Resources>(root / "resources");
    }
    void TearDown() override {
        resources.reset();
        fs::remove_all(root);
    }
    // Binary mode keeps "\r\n" as written on every platform, which the line-ending cases rely on.
    // The temporary stream closes at the end of its statement, so the file is complete before a
    // load reads it.
    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((root / "resources" / relative).parent_path());
        std::ofstream(root / "resources" / relative, std::ios::binary) << text;
    }
    // Gives the message of a failed load, or an empty string when the load succeeds. Only
    // LevelLoadError is caught; another exception type fails the test.
    std::string LoadError() {
        InitLevelsSystem system(contexts, *resources);
        try {
            system.Initialize();
        } catch (const LevelLoadError& e) {
            EXPECT_FALSE(game.hasLoadedLevels());
            return e.what();
        }
        return "";
    }
    fs::path root;
    std::unique_ptr<Engine::Resources> resources;
};

}  // namespace

TEST_F(InitLevels, LoadsEveryManifestLevelInOrderKeepingDuplicates) {
    Write("level_manifest", "first\r\n# a comment\nsecond\nfirst");
    Write("LevelFiles/first", "2,3,3\n1,1,1,0,0");
    Write("LevelFiles/second", "4,3,3\n1,1,1,1,1,C5");
    InitLevelsSystem(contexts, *resources).Initialize();
    ASSERT_TRUE(game.hasLoadedLevels());
    const auto& loaded = game.loadedLevels();
    EXPECT_EQ(loaded.allLevelNames, (std::vector<std::string>{"first", "second", "first"}));
    // The name list keeps all three manifest entries, while the lookup holds "first" once.
    EXPECT_EQ(loaded.loadedlevelLookup.size(), 2u);
    // The note is the sixth field of a target line; "first" leaves it out and still loads.
    EXPECT_EQ(loaded.loadedlevelLookup.at("second").Targets()[0].NoteName(), "C5");
}

TEST_F(InitLevels, AnythingThatDoesNotLoadStopsStartUpWithOneLineNamingTheResourceAndLine) {
    struct Case {
        const char* what;
        std::string manifest;
        std::string levelText;
        std::string expected;
    };
    const Case cases[] = {
        {"no manifest", "", "", "level_manifest: resource \"level_manifest\" not found"},
        {"empty manifest", "# only a comment", "", "level_manifest:1: the manifest names no level"},
        {"missing level", "good\nmissing", "2,3,3",
         "level_manifest:2: level \"missing\": resource \"LevelFiles/missing\" not found"},
        {"empty line", "good\n\ngood", "2,3,3", "level_manifest:2: an empty line names no level"},
        {"bad field", "good", "2,3,3\n1,1,x,0,0",
         "LevelFiles/good:2: field 3 (sixteenth) \"x\" is not a whole number"},
        {"trailing line break", "good", "2,3,3\n1,1,1,0,0\n",
         "LevelFiles/good:3: a target needs 5 fields"},
    };
    for (const auto& c : cases) {
        // Wiped for each case, so that a file from an earlier one cannot stand in for one that
        // should be absent.
        fs::remove_all(root / "resources");
        fs::create_directories(root / "resources" / "LevelFiles");
        if (!c.manifest.empty() || std::string(c.what) != "no manifest") {
            Write("level_manifest", c.manifest);
        }
        Write("LevelFiles/good", c.levelText);
        std::string error = LoadError();
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and lets the message go on after it.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST_F(InitLevels, LevelNamesNeverOpenFilesOutsideTheResourceRoot) {
    // Lands in the test's own root, where TearDown removes it. From LevelFiles, both
    // "../../secret" and "sub/../../../secret" lead to this existing file, so the refusal cannot
    // be put down to a file that is missing.
    Write("../secret", "2,3,3");  // beside the resource root
    for (const char* name : {"../../secret", "/etc/passwd", "sub/../../../secret"}) {
        Write("level_manifest", name);
        std::string error = LoadError();
        EXPECT_EQ(error.rfind(std::string("level_manifest:1: level \"") + name + "\"", 0), 0u)
            << error;
    }
    Write("LevelFiles/sub/nested", "2,3,3");
    Write("level_manifest", "sub/nested");
    InitLevelsSystem(contexts, *resources).Initialize();
    EXPECT_TRUE(game.hasLoadedLevels()) << "folders inside the root are fine";
}

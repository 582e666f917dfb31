// The include check run as CTest runs it: small trees of folders in, a verdict and the
// includes of every circle out.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "../../engine/storage/TempFolder.h"
#include "../CommandRun.h"

namespace {

namespace fs = std::filesystem;

class IncludeCheckTest : public ::testing::Test {
protected:
    // Writes `text` as the file at `path` under the temporary folder, folders included.
    void Write(const std::string& path, const std::string& text) {
        const fs::path file = _folder.path() / path;
        fs::create_directories(file.parent_path());
        WriteBytes(file, text);
    }

    // Runs the check with `arguments` (paths in them are under the temporary folder),
    // stderr with stdout.
    CommandRun::Result Check(const std::string& arguments) {
        return CommandRun::Run("cd \"" + _folder.path().string() + "\" && \"" +
                               TESSELLON_INCLUDE_CHECK_PATH + "\" " + arguments + " 2>&1");
    }

    // Three folders in a row, a over b over c; each file names the one below it.
    void WriteRow() {
        Write("src/a/A.h", "#pragma once\n#include \"b/B.h\"\n");
        Write("src/b/B.h", "#pragma once\n#include <vector>\n#include \"c/C.h\"\n");
        Write("src/c/C.h", "#pragma once\n");
        Write("src/c/C.cpp", "#include \"c/C.h\"\n");
    }

private:
    TempFolder _folder;
};

TEST_F(IncludeCheckTest, FoldersThatIncludeDownwardsOnlyPass) {
    WriteRow();
    CommandRun::Result run = Check("--base src a b c");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("no include closes a circle between the 3 folders"),
              std::string::npos)
        << run.output;
}

TEST_F(IncludeCheckTest, AnIncludeThatClosesACircleFailsNamingItsFileAndLineAndTheLoop) {
    WriteRow();
    Write("src/c/C.cpp", "#include \"c/C.h\"\n\n#include \"a/A.h\"\n");
    CommandRun::Result run = Check("--base src a b c");
    EXPECT_EQ(run.status, 1) << run.output;
    for (const char* expected : {
             "folders that include each other in a circle: a, b, c\n",
             "  a -> b -> c -> a\n",
             "    c -> a:\n      src/c/C.cpp:3: #include \"a/A.h\"\n",
             "      src/a/A.h:2: #include \"b/B.h\"\n",
             "      src/b/B.h:3: #include \"c/C.h\"\n",
         }) {
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << run.output;
    }
}

// Each case adds `text` to b/B.h in a tree where b is included by a: only an include that
// really names folder a closes a circle.
struct PlantedLine {
    const char* name;
    const char* text;
    bool closesACircle;
};

void PrintTo(const PlantedLine& line, std::ostream* out) {
    *out << line.name;
}

class PlantedLineTest : public IncludeCheckTest,
                        public ::testing::WithParamInterface<PlantedLine> {};

TEST_P(PlantedLineTest, OnlyAnIncludeOfTheFolderAboveClosesACircle) {
    WriteRow();
    Write("src/b/Other.h", "#pragma once\n");
    Write("src/b/B.h", std::string("#pragma once\n") + GetParam().text + "\n");
    CommandRun::Result run = Check("--base src a b c");
    EXPECT_EQ(run.status, GetParam().closesACircle ? 1 : 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    IncludeCheck, PlantedLineTest,
    ::testing::Values(
        PlantedLine{"SystemHeader", "#include <vector>", false},
        PlantedLine{"LibraryHeaderOutsideTheTrees", "#include \"fmt/format.h\"", false},
        PlantedLine{"OwnFolderByItsPath", "#include \"b/Other.h\"", false},
        PlantedLine{"OwnFolderBesideTheFile", "#include \"Other.h\"", false},
        PlantedLine{"LineComment", "// #include \"a/A.h\"", false},
        PlantedLine{"BlockCommentOverLines", "/* old:\n#include \"a/A.h\"\n*/", false},
        PlantedLine{"IncludeAfterAStringHoldingACommentStart",
                    "const char* kPattern = \"*/*\";\n#include \"a/A.h\"", true},
        PlantedLine{"IncludeWithSpacesAroundTheHash", "  #  include \"a/A.h\"", true},
        PlantedLine{"AngleBracketsOfAFolderInTheTrees", "#include <a/A.h>", true},
        PlantedLine{"PathUpFromTheFile", "#include \"../a/A.h\"", true},
        PlantedLine{"InsideAPlatformBranch", "#ifdef __EMSCRIPTEN__\n#include \"a/A.h\"\n#endif",
                    true}),
    [](const ::testing::TestParamInfo<PlantedLine>& info) { return info.param.name; });

// The access layer is generated into the build tree under the same folder name as its
// catalogue: both trees are one folder, and a generated file can close a circle.
TEST_F(IncludeCheckTest, TreesUnderTwoBasesWithOneNameAreOneFolder) {
    Write("src/game/entities/components.catalog", "");
    Write("src/game/entities/Catalogue.h", "#pragma once\n");
    Write("src/game/core/Feature.h", "#pragma once\n#include \"game/entities/Contexts.h\"\n");
    Write("build/generated/game/entities/Contexts.h",
          "#pragma once\n#include \"game/entities/Catalogue.h\"\n#include \"game/core/Feature.h\"\n");

    CommandRun::Result sourceOnly = Check("--base src game");
    EXPECT_EQ(sourceOnly.status, 0) << sourceOnly.output;

    CommandRun::Result both = Check("--base src game --base build/generated game/entities");
    EXPECT_EQ(both.status, 1) << both.output;
    EXPECT_NE(both.output.find("game/core, game/entities\n"), std::string::npos) << both.output;
    EXPECT_NE(both.output.find("build/generated/game/entities/Contexts.h:3: #include "
                               "\"game/core/Feature.h\""),
              std::string::npos)
        << both.output;
    EXPECT_EQ(both.output.find("Catalogue.h\""), std::string::npos) << both.output;
}

TEST_F(IncludeCheckTest, AFolderThatIsNotThereOrNoFolderAtAllIsAnError) {
    WriteRow();
    struct Case {
        const char* arguments;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {"--base src a missing", "no folder src/missing"},
             {"a b c", "usage: tessellon-include-check"},
             {"--base src", "usage: tessellon-include-check"},
         }) {
        CommandRun::Result run = Check(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

}  // namespace

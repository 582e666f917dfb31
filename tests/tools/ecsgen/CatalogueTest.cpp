// The generator run as the build runs it: a catalogue in, the access layer or one clear error out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../../engine/storage/TempFolder.h"
#include "../CommandRun.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder with the catalogue in it and the output folder beside it.
// Generate can be called again within a test: it overwrites the catalogue but leaves earlier
// output where it is, so a test that checks for missing output has to remove the folder first.
class CatalogueTest : public ::testing::Test {
protected:
    // Writes `text` as the catalogue and runs the generator on it, stderr with stdout.
    CommandRun::Result Generate(const std::string& text) {
        WriteBytes(catalogue(), text);
        // The quotes keep a path with spaces in one piece when the shell splits the command. Run
        // reads only stdout, so without the redirection anything written to stderr would be
        // missing from the output the tests search.
        return CommandRun::Run(std::string("\"") + TESSELLON_ECSGEN_PATH + "\" \"" +
                               catalogue().string() + "\" \"" + out().string() + "\" 2>&1");
    }

    fs::path catalogue() const { return _folder.path() / "components.catalog"; }
    fs::path out() const { return _folder.path() / "out"; }
    // Reads a file from the subfolders the generator creates below the output folder. Tests call
    // it only after asserting a status of 0.
    std::string Generated(const std::string& name) const {
        return ReadBytes(out() / "game" / "entities" / name);
    }

private:
    TempFolder _folder;
};

TEST_F(CatalogueTest, NumbersEachContextsComponentsInTheOrderOfItsLines) {
    // Numbers start again at 0 in each context, and comments and blank lines use none up. Wait is
    // therefore 1 in Command but 2 in Game, even though the two contexts share it. Command names
    // Game before Game has been declared, so a shared component can point forward in the
    // catalogue.
    CommandRun::Result run = Generate(
        "# two contexts\n"
        "context Command\n"
        "PlaySfx      value  name:string\n"
        "Wait         value  shared=Game  secondsRemaining:float  onFinish:action\n"
        "\n"
        "context Game\n"
        "Score        value  unique  value:int32\n"
        "TapFailed    flag   # a comment after a component\n"
        "Wait         value  shared=Command  secondsRemaining:float  onFinish:action\n");
    ASSERT_EQ(run.status, 0) << run.output;

    const std::string command = Generated("CommandComponentsLookup.h");
    EXPECT_NE(command.find("static constexpr int PlaySfx = 0;"), std::string::npos) << command;
    EXPECT_NE(command.find("static constexpr int Wait = 1;"), std::string::npos) << command;
    // The total is one more than the last number: 2 components in Command, 3 in Game.
    EXPECT_NE(command.find("static constexpr int TotalComponents = 2;"), std::string::npos);

    const std::string game = Generated("GameComponentsLookup.h");
    EXPECT_NE(game.find("static constexpr int Score = 0;"), std::string::npos) << game;
    EXPECT_NE(game.find("static constexpr int TapFailed = 1;"), std::string::npos) << game;
    EXPECT_NE(game.find("static constexpr int Wait = 2;"), std::string::npos) << game;
    EXPECT_NE(game.find("static constexpr int TotalComponents = 3;"), std::string::npos);
}

TEST_F(CatalogueTest, AGameTypeComesFromTheHeaderItsTypeLineNamesAndIsPassedAsDeclared) {
    using ::testing::HasSubstr;
    // Beat is marked by-value and Heart is not, and Heart appears only inside a list, so the one
    // component covers both ways of passing a field and a type that is reached through a list.
    CommandRun::Result run = Generate(
        "type Beat   game/types/Beat.h   by-value\n"
        "type Heart  game/types/Heart.h\n"
        "context Game\n"
        "Lives  value  hearts:list<Heart>  beat:Beat\n");
    ASSERT_EQ(run.status, 0) << run.output;

    const std::string components = Generated("Components.h");
    EXPECT_THAT(components,
                HasSubstr("#include \"game/types/Beat.h\"\n#include \"game/types/Heart.h\"\n"));
    size_t gameIncludes = 0;
    // Each search begins one character after the previous match, so every include is counted once
    // and the loop ends when none is left. The count catches an extra game header that the
    // substring check above would let through.
    for (size_t at = components.find("#include \"game/"); at != std::string::npos;
         at = components.find("#include \"game/", at + 1)) {
        ++gameIncludes;
    }
    EXPECT_EQ(gameIncludes, 2u) << "only the headers the catalogue names\n" << components;
    EXPECT_THAT(components, HasSubstr("std::vector<Brindlewood::Tessellon::Heart> hearts{};"));
    EXPECT_THAT(components, HasSubstr("Brindlewood::Tessellon::Beat beat{};"));

    const std::string entity = Generated("GameEntity.cpp");
    // The by-value field is assigned directly, while the list is moved in, which spares copying
    // its elements.
    EXPECT_THAT(entity, HasSubstr("component->beat = newBeat;"));
    EXPECT_THAT(entity, HasSubstr("component->hearts = std::move(newHearts);"));

    run = Generate("type Heart  game/types/Heart.h\n\ntype Heart  game/types/Hearts.h\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.output,
                HasSubstr(catalogue().string() + ":3: type Heart is already declared (line 1)"));
}

// Each catalogue has its fault on line 3 (the last); the error names the file and that line.
TEST_F(CatalogueTest, AFaultyCatalogueNamesTheFileAndLineAndWritesNothing) {
    struct Case {
        const char* what;
        const char* thirdLine;
        // A part of the expected message, not the whole of it, so some entries stop in the middle
        // of a sentence.
        const char* message;
    };
    const Case cases[] = {
        {"a name given twice", "Score  flag", "Score is already component 0 (line 2)"},
        {"an unknown kind", "Lives  valu  value:int32", "unknown kind 'valu'"},
        {"an unknown field type", "Lives  value  value:int64",
         "Lives.value: unknown field type 'int64'"},
        {"an unknown type inside a list", "Lives  value  value:list<Heart>",
         "Lives.value: unknown field type 'Heart'"},
        {"a field without a type", "Lives  value  value:", "expected a field 'name:type'"},
        {"an index column left in", "1 Lives  value  value:int32", "drop the index"},
        {"a name in lower case", "lives  value  value:int32", "start with a capital letter"},
        {"a name that is no identifier", "Tap-Score  value  value:int32",
         "component 'Tap-Score': component names start with a capital letter"},
        {"a flag with fields", "Lives  flag  value:int32", "flag Lives cannot have fields"},
        {"a value without fields", "Lives  value", "Lives needs at least one field"},
        {"a configuration that is not unique", "Rules  config  value:asset<Rules>",
         "configuration Rules must be unique"},
        {"an unknown listener", "Lives  value  listeners=all  value:int32",
         "unknown listener 'all'"},
        {"listeners without their listener component", "Lives  value  listeners=any  value:int32",
         "Lives has listeners but context Game has no listener component AnyLivesListener"},
        {"a listener component of the wrong shape", "AnyLivesListener  listener  value:int32",
         "listener AnyLivesListener needs one field 'value:list<I...Listener>'"},
        {"sharing with an unknown context", "Lives  value  shared=Menu  value:int32",
         "shared with unknown context 'Menu'"},
        {"sharing with a context that lacks it", "Lives  value  shared=Signal  value:int32",
         "Lives is shared with Signal, which does not declare it"},
        {"an unknown context", "context Menu", "expected 'context <Action|"},
        {"a type without its header", "type Heart", "expected 'type <Name> <header.h> [by-value]'"},
        {"a type with an unknown option", "type Heart  game/types/Heart.h  small",
         "expected 'type <Name> <header.h> [by-value]'"},
        {"a type in lower case", "type heart  game/types/Heart.h",
         "type 'heart': a name starting with a capital letter"},
        {"a type the generator knows", "type Color  engine/core/Math.h", "type Color is built in"},
        {"a type whose header is not one", "type Heart  game/types/Heart.cpp",
         "'game/types/Heart.cpp' is not a header path from the repository root"},
        {"a type whose header lies outside", "type Heart  ../Heart.h",
         "'../Heart.h' is not a header path from the repository root"},
        {"a type whose header is absolute", "type Heart  /usr/include/Heart.h",
         "is not a header path from the repository root"},
        {"a context declared twice", "context Game", "context Game is declared twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, output left by an earlier case would be blamed on the current one.
        // Removing a folder that does not exist is no error.
        fs::remove_all(out());
        CommandRun::Result run = Generate(
            std::string("context Game\nScore  value  unique  value:int32\n") + c.thirdLine + "\n");
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(catalogue().string() + ":3: "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        // Not even the folder may exist, so the whole catalogue has to be checked before the first
        // write.
        EXPECT_FALSE(fs::exists(out())) << "a faulty catalogue wrote files";
    }
}

TEST_F(CatalogueTest, AComponentBeforeAnyContextIsAnError) {
    CommandRun::Result run = Generate("# no context yet\nScore  value  value:int32\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(
        run.output.find(catalogue().string() + ":2: a component before the first 'context' line"),
        std::string::npos)
        << run.output;
}

}  // namespace

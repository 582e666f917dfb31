/*
 * Checks that resources load by a path relative to a root folder and that no path or link leads
 * out of it. The fixture builds a fresh folder for each test, with the root, a private folder
 * beside it and links that stay inside, lead out or point at nothing yet. A table of refused paths
 * is run against a table of the calls that take a path, so each pairing must throw with the right
 * reason. The remaining tests cover roots that are named in odd ways or appear late, and a file
 * swapped for a link during loads.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <atomic>
#include <thread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/runtime/HeadlessServices.h"

using namespace Brindlewood::Engine;
namespace fs = std::filesystem;

namespace {

// Makes the folders on the way and replaces what the file held. The stream is a temporary that
// closes at the end of its statement, so the bytes are in the file on return.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The length is given because a plain C string would end at the NUL after the first four letters.
// 16 takes in the 15 characters written here and the closing NUL of the literal. The line ends and
// high bytes would show any treatment as text.
const std::string kBinary("RIFF\0\x01\xff\xfe\n\r data", 16);

// A resource root with nested files and links, beside a folder that must stay out of reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessellon-res-XXXXXX").string();
        // mkdtemp writes the name it chose over the X characters, so the pattern has to be a
        // string of our own and holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base = pattern;
        root = base / "assets";
        outside = base / "private";
        Write(root / "level_manifest", "level1\nlevel2\n");
        Write(root / "LevelFiles" / "level1.txt", "bars 8\n");
        Write(root / "sounds" / "notes" / "tom_low.wav", kBinary);
        Write(outside / "secret.txt", "secret");
        // A relative target counts from the folder the link is in, so this leads from the root up
        // to the private folder beside it. The next link gives an absolute target, to cover both
        // forms.
        fs::create_directory_symlink("../private", root / "escape");
        fs::create_symlink(outside / "secret.txt", root / "secret-link");
        fs::create_directory_symlink("sounds/notes", root / "notes");  // stays inside
        // The target does not exist, so the link cannot simply be followed to its end; where it
        // points must be enough to refuse it.
        fs::create_symlink("../private/not-yet-there.txt", root / "broken-escape");
        fs::create_directory_symlink(base / "not-yet-a-folder", root / "broken-escape-folder");
    }
    // Removes the links themselves and does not follow them. Whatever a test adds must therefore
    // lie under base to be cleared away.
    void TearDown() override { fs::remove_all(base); }

    fs::path base, root, outside;
};

}  // namespace

TEST_F(ResourcesTest, NestedPathsLoad) {
    Resources resources(root);
    EXPECT_EQ(resources.LoadText("level_manifest"), "level1\nlevel2\n");
    EXPECT_EQ(resources.LoadText("LevelFiles/level1.txt"), "bars 8\n");
    std::vector<uint8_t> bytes = resources.LoadBytes("sounds/notes/tom_low.wav");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kBinary);
    // Mapped rather than copied; an empty file has nothing to map and still loads.
    const MappedBytes mapped = resources.MapBytes("notes/tom_low.wav");
    EXPECT_TRUE(mapped.mapped());
    EXPECT_EQ(std::string(mapped.bytes().begin(), mapped.bytes().end()), kBinary);
    Write(root / "empty", "");
    EXPECT_TRUE(resources.MapBytes("empty").bytes().empty());
    // A mapping is replaced by another and then moved on. The last owner must still read the right
    // bytes, so neither step may release the mapping that is passed along.
    MappedBytes moved = resources.MapBytes("LevelFiles/level1.txt");
    moved = resources.MapBytes("sounds/notes/tom_low.wav");
    const MappedBytes kept(std::move(moved));
    EXPECT_EQ(std::string(kept.bytes().begin(), kept.bytes().end()), kBinary);
    // A leading "./" and a doubled slash change nothing about where a path leads and are accepted,
    // unlike "..".
    EXPECT_EQ(resources.LoadText("./LevelFiles//level1.txt"), "bars 8\n");
    EXPECT_EQ(resources.LoadText("notes/tom_low.wav"), kBinary);  // a link that stays inside
    EXPECT_TRUE(resources.Exists("LevelFiles/level1.txt"));
    EXPECT_EQ(resources.Resolve("LevelFiles/level1.txt"), root / "LevelFiles" / "level1.txt");
}

TEST_F(ResourcesTest, MissingResourcesAreReportedWithTheirPath) {
    Resources resources(root);
    // For a path that is allowed but leads to nothing, Exists answers false; for a refused path it
    // throws, as the table of calls below expects.
    EXPECT_FALSE(resources.Exists("LevelFiles/level9.txt"));
    EXPECT_FALSE(resources.Exists("LevelFiles"));  // a folder is not a resource
    try {
        resources.LoadText("LevelFiles/level9.txt");
        FAIL() << "no error";
    } catch (const ResourceError& error) {
        EXPECT_NE(std::string(error.what()).find("LevelFiles/level9.txt"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("not found"), std::string::npos);
    }
}

namespace {

struct RefusedPath {
    // Also becomes the end of the test's name, so it may hold only letters and digits.
    const char* name;
    std::string path;
    const char* reason;  // part of the error text
};

// GoogleTest finds this through the namespace of the type and uses it to show the parameter.
// Without it the raw bytes of the struct would be printed.
void PrintTo(const RefusedPath& refused, std::ostream* out) {
    *out << refused.name;
}

using Call = std::function<void(const Resources&, const std::string&)>;

// The results are thrown away, since for a refused path only the exception matters. A new call
// that takes a path belongs in this table to be held to the same rules.
const std::pair<const char*, Call> kCalls[] = {
    {"Resolve", [](const Resources& r, const std::string& p) { r.Resolve(p); }},
    {"Exists", [](const Resources& r, const std::string& p) { r.Exists(p); }},
    {"LoadText", [](const Resources& r, const std::string& p) { r.LoadText(p); }},
    {"LoadBytes", [](const Resources& r, const std::string& p) { r.LoadBytes(p); }},
    {"MapBytes", [](const Resources& r, const std::string& p) { r.MapBytes(p); }},
};

}  // namespace

class RefusedResourcePath : public ResourcesTest,
                            public ::testing::WithParamInterface<RefusedPath> {};

TEST_P(RefusedResourcePath, IsRefusedByEveryCall) {
    const RefusedPath& refused = GetParam();
    std::string path = refused.path;
    // The parameters are fixed before SetUp has made the folder, so the root is written as "@root"
    // and filled in here. The 5 is the length of that mark: "@root/level_manifest" becomes the
    // root followed by "/level_manifest".
    if (path.starts_with("@root")) {  // an absolute path into the root itself
        path = root.string() + path.substr(5);
    }
    Resources resources(root);
    for (const auto& [name, call] : kCalls) {
        try {
            call(resources, path);
            // Reached only if nothing was thrown. The failure is added without leaving the test,
            // so the other calls are still tried.
            ADD_FAILURE() << name << " accepted \"" << path << "\"";
        } catch (const ResourceError& error) {
            std::string text = error.what();
            EXPECT_NE(text.find(refused.reason), std::string::npos) << name << ": " << text;
            std::string shown;  // how the message shows the path: a NUL as \0
            for (char c : path) {
                shown += c == '\0' ? std::string("\\0") : std::string(1, c);
            }
            // An empty path has nothing to quote, so only its reason is checked.
            if (!path.empty()) {
                EXPECT_NE(text.find("\"" + shown + "\""), std::string::npos)
                    << name << ": " << text;
            }
        }
    }
}

// The reasons tell two kinds of refusal apart. Empty, absolute, "..", back slash and NUL show in
// the text of the path alone, so a path that climbs and comes back inside is refused too. The
// others depend on where the links on disk lead. The path with the NUL has its length given: 14
// letters and signs, the NUL and 4 more make 19.
INSTANTIATE_TEST_SUITE_P(
    Resources, RefusedResourcePath,
    ::testing::Values(
        RefusedPath{"Empty", "", "empty"},
        RefusedPath{"AbsoluteOutside", "/etc/passwd", "absolute"},
        RefusedPath{"AbsoluteIntoTheRoot", "@root/level_manifest", "absolute"},
        RefusedPath{"ClimbsOut", "../private/secret.txt", "\"..\""},
        RefusedPath{"ClimbsOutFromDeeper", "LevelFiles/../../private/secret.txt", "\"..\""},
        RefusedPath{"ClimbsEvenIfItComesBack", "LevelFiles/../level_manifest", "\"..\""},
        RefusedPath{"BackSlashes", "LevelFiles\\level1.txt", "back slash"},
        RefusedPath{"BackSlashClimb", "..\\private\\secret.txt", "back slash"},
        RefusedPath{"NulCharacter", std::string("level_manifest\0.txt", 19), "NUL"},
        RefusedPath{"FolderLinkOut", "escape/secret.txt", "outside the resource root"},
        RefusedPath{"FileLinkOut", "secret-link", "outside the resource root"},
        RefusedPath{"BrokenLinkOut", "broken-escape", "outside the resource root"},
        RefusedPath{"BrokenFolderLinkOut", "broken-escape-folder/file.txt",
                    "outside the resource root"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourcesTest, ABrokenLinkOutStaysRefusedOnceItsTargetExists) {
    // Made before the targets exist, so a refusal that rested only on their absence would turn
    // into a load once they are written.
    Resources resources(root);
    Write(outside / "not-yet-there.txt", "now here");
    Write(base / "not-yet-a-folder" / "file.txt", "now here");
    EXPECT_THROW(resources.LoadText("broken-escape"), ResourceError);
    EXPECT_THROW(resources.LoadText("broken-escape-folder/file.txt"), ResourceError);
}

TEST_F(ResourcesTest, TheRootMayBeNamedThroughALinkOrWithATrailingSlash) {
    fs::create_directory_symlink(root, base / "assets-link");
    for (const fs::path& named :
         {base / "assets-link", fs::path(root.string() + "/"), root / "LevelFiles" / ".."}) {
        Resources resources(named);
        // The link, the trailing slash and the ".." are resolved away, so the three spellings give
        // one and the same root. The ban on ".." is for resource paths, not for the root.
        EXPECT_EQ(resources.root(), root) << named;
        EXPECT_EQ(resources.LoadText("LevelFiles/level1.txt"), "bars 8\n") << named;
        EXPECT_THROW(resources.LoadText("escape/secret.txt"), ResourceError) << named;
    }
}

TEST_F(ResourcesTest, ARootThatAppearsAfterItWasChosenIsStillConfined) {
    fs::path later = base / "later";
    // Nothing is there yet, so links cannot be resolved at this point; the trailing slash still
    // has to go for root() to match below.
    Resources resources(later.string() + "/");
    EXPECT_FALSE(resources.Exists("level_manifest"));
    Write(later / "level_manifest", "level1\n");
    fs::create_directory_symlink("../private", later / "escape");
    EXPECT_EQ(resources.root(), later);
    EXPECT_EQ(resources.LoadText("level_manifest"), "level1\n");
    // The root itself is a valid place to resolve to, although a folder does not count as a
    // resource.
    EXPECT_EQ(resources.Resolve("."), later);
    EXPECT_THROW(resources.LoadText("escape/secret.txt"), ResourceError);
}

TEST_F(ResourcesTest, TheServicesOfAHeadlessGameReadFromTheChosenRoot) {
    HeadlessServices services(HeadlessServicesOptions::WithResources(root));
    // The services are reached in two ways, as a member and through services(), and both must lead
    // to the chosen root.
    EXPECT_EQ(services.resources.root(), root);
    EXPECT_EQ(services.services().resources.LoadText("LevelFiles/level1.txt"), "bars 8\n");
}

TEST_F(ResourcesTest, ALinkSwappedInWhileLoadingNeverLeaksAFileFromOutside) {
    // One thread keeps replacing a resource by a link out of the root and back; every load
    // gives the resource or an error, never the file outside. The loads go on until the swapper
    // has had its turns too, however the threads are scheduled; each of its rounds ends with the
    // file back in place, so once it stops the resource loads.
    Write(root / "swapped.txt", "inside");
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread swapper([&] {
        // Taking an error code keeps these calls from throwing; an exception that left the
        // thread's function would end the whole program.
        std::error_code ec;
        while (!stop) {
            fs::create_symlink(outside / "secret.txt", root / "next-link", ec);
            fs::rename(root / "next-link", root / "swapped.txt", ec);
            // Written under another name and then renamed over the link. Writing to swapped.txt
            // directly would follow the link and overwrite the file outside. The rename swaps in
            // one step, so a load meets either the file or the link.
            Write(root / "next-file", "inside");
            fs::rename(root / "next-file", root / "swapped.txt", ec);
            ++rounds;
        }
    });
    Resources resources(root);
    // Goes on until both are reached, 3000 loads and 100 rounds; a fast reader alone could finish
    // before the swapper had run at all.
    for (int i = 0; i < 3000 || rounds < 100; ++i) {
        try {
            const std::string text = resources.LoadText("swapped.txt");
            if (text != "inside") {
                stop = true;
                // FAIL returns from the test, and destroying a thread that was not joined ends the
                // program, so the swapper is stopped first.
                swapper.join();
                FAIL() << "after " << i << " loads: " << text;
            }
        } catch (const ResourceError&) {
        }
    }
    stop = true;
    swapper.join();
    EXPECT_EQ(resources.LoadText("swapped.txt"), "inside");
}

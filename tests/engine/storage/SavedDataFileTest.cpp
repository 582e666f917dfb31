#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SavedDataFormat.h"

using namespace Brindlewood::Engine;
namespace fs = std::filesystem;

namespace {

// The files next to the saved data whose names say they were moved aside.
std::vector<fs::path> MovedAside(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("SavedData.json.unreadable-")) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string ValidFile() {
    SavedValues values;
    values["HighScore"] = 1200;
    values["CurrentWorld"] = std::string("Forest");
    return FormatSavedData(values);
}

struct BadFile {
    const char* name;
    std::string contents;  // written as the file, unless the case makes a folder
    const char* reason;    // part of the log line
};

void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

}  // namespace

class UnreadableSavedData : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnreadableSavedData, IsMovedAsideKeptAndTheStoreStartsEmpty) {
    const BadFile& bad = GetParam();
    TempFolder folder;
    fs::path file = folder.path() / KeyValueStore::kFileName;
    WriteBytes(file, bad.contents);

    LogCapture log;
    KeyValueStore store(folder.path());
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    std::vector<fs::path> aside = MovedAside(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bad.contents);
    EXPECT_FALSE(fs::exists(file));
    const std::string& line = log.lines()[0].message;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(line.find(file.string()), std::string::npos) << line;
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
    EXPECT_NE(line.find(bad.reason), std::string::npos) << line;

    // Saving starts a fresh file and leaves the moved one alone.
    store.SetInt("HighScore", 5);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(KeyValueStore(folder.path()).GetInt("HighScore"), 5);
    EXPECT_EQ(ReadBytes(aside[0]), bad.contents);
}

INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, UnreadableSavedData,
    ::testing::Values(
        BadFile{"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0 not saved data", 24), "parse error"},
        BadFile{"Truncated", ValidFile().substr(0, ValidFile().size() / 2), "parse error"},
        BadFile{"Empty", "", "empty"},
        BadFile{"NotAnObject", "[1, 2, 3]", "array instead of an object"},
        BadFile{"OtherFormat", R"({"HighScore": 10})", "not in the"},
        BadFile{"NewerVersion",
                R"({"format": "Tessellon saved data", "version": 2, "ints": {}, "strings": {},
                    "hex": {}})",
                "version 2"},
        BadFile{"IntHoldsText",
                R"({"format": "Tessellon saved data", "version": 1,
                    "ints": {"HighScore": "ten"}, "strings": {}, "hex": {}})",
                "\"HighScore\" holds string"},
        BadFile{"IntHoldsFraction",
                R"({"format": "Tessellon saved data", "version": 1,
                    "ints": {"HighScore": 1.5}, "strings": {}, "hex": {}})",
                "\"HighScore\" holds number"},
        BadFile{"IntTooLarge",
                R"({"format": "Tessellon saved data", "version": 1,
                    "ints": {"HighScore": 2147483648}, "strings": {}, "hex": {}})",
                "outside the 32-bit range"},
        BadFile{"StringHoldsNumber",
                R"({"format": "Tessellon saved data", "version": 1,
                    "ints": {}, "strings": {"CurrentWorld": 3}, "hex": {}})",
                "\"CurrentWorld\" holds number"},
        BadFile{"SectionMissing",
                R"({"format": "Tessellon saved data", "version": 1, "ints": {}, "hex": {}})",
                "\"strings\" section is missing"},
        BadFile{"KeyTwice",
                R"({"format": "Tessellon saved data", "version": 1,
                    "ints": {"HighScore": 1}, "strings": {"HighScore": "x"}, "hex": {}})",
                "saved twice"},
        BadFile{"BadHex",
                R"({"format": "Tessellon saved data", "version": 1,
                    "ints": {}, "strings": {}, "hex": {"zz": 1}})",
                "not hex"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyValueStore, AFolderWhereTheFileShouldBeIsMovedAside) {
    TempFolder folder;
    fs::path file = folder.path() / KeyValueStore::kFileName;
    fs::create_directory(file);
    WriteBytes(file / "inside.txt", "kept");

    LogCapture log;
    KeyValueStore store(folder.path());
    std::vector<fs::path> aside = MovedAside(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0] / "inside.txt"), "kept");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("folder"), std::string::npos);
    store.SetInt("HighScore", 1);
    EXPECT_TRUE(store.Save());
}

TEST(KeyValueStore, AnUnreadableFileIsMovedAside) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root from reading";
    }
    TempFolder folder;
    fs::path file = folder.path() / KeyValueStore::kFileName;
    WriteBytes(file, ValidFile());
    fs::permissions(file, fs::perms::none);

    LogCapture log;
    KeyValueStore store(folder.path());
    EXPECT_TRUE(store.Keys().empty());
    ASSERT_EQ(MovedAside(folder.path()).size(), 1u);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Permission denied"), std::string::npos);
}

TEST(KeyValueStore, MovingAsideNeverReplacesAnEarlierMovedFile) {
    TempFolder folder;
    fs::path file = folder.path() / KeyValueStore::kFileName;
    LogCapture log;
    for (const char* contents : {"first", "second", "third"}) {
        WriteBytes(file, contents);
        KeyValueStore store(folder.path());
    }
    std::vector<std::string> kept;
    for (const fs::path& path : MovedAside(folder.path())) {
        kept.push_back(ReadBytes(path));
    }
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
}

namespace {

// Lowers the largest file this process may write, so writing a file fails part way.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_previous);
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousHandler);
    }

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = nullptr;
};

struct FailingSave {
    const char* name;
    // Breaks the folder of a store that saved once.
    std::function<void(const fs::path& folder)> breakIt;
    const char* osError;
    bool oldFileRemains;
    rlim_t fileSizeLimit = 0;
};

void PrintTo(const FailingSave& failure, std::ostream* out) {
    *out << failure.name;
}

}  // namespace

class FailedSave : public ::testing::TestWithParam<FailingSave> {};

TEST_P(FailedSave, KeepsTheOldFileAndTheValuesAndSaysSo) {
    const FailingSave& failure = GetParam();
    TempFolder folder;
    KeyValueStore store(folder.path());
    store.SetInt("HighScore", 100);
    ASSERT_TRUE(store.Save());
    const std::string oldFile = ReadBytes(store.filePath());

    store.SetInt("HighScore", 200);
    store.SetString("CurrentWorld", std::string(64 * 1024, 'w'));
    failure.breakIt(folder.path());
    LogCapture log;
    bool saved;
    {
        std::optional<FileSizeLimit> limit;
        if (failure.fileSizeLimit > 0) {
            limit.emplace(failure.fileSizeLimit);
        }
        saved = store.Save();
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    const std::string& line = log.lines()[0].message;
    EXPECT_NE(line.find(store.filePath().string()), std::string::npos) << line;
    EXPECT_NE(line.find(failure.osError), std::string::npos) << line;
    EXPECT_FALSE(fs::is_regular_file(store.filePath().string() + ".tmp"));

    if (failure.oldFileRemains) {
        EXPECT_EQ(ReadBytes(store.filePath()), oldFile);
    }
    // Nothing in memory is lost: once the folder is usable again the new values save.
    EXPECT_EQ(store.GetInt("HighScore"), 200);
    std::error_code ec;
    fs::remove_all(store.filePath().string() + ".tmp", ec);
    if (fs::is_directory(store.filePath())) {
        fs::remove_all(store.filePath());
    }
    fs::create_directories(folder.path());
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(KeyValueStore(folder.path()).GetInt("HighScore"), 200);
}

INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, FailedSave,
    ::testing::Values(
        FailingSave{"FolderGone", [](const fs::path& folder) { fs::remove_all(folder); },
                    "No such file or directory", false},
        FailingSave{
            "TemporaryFileBlocked",
            [](const fs::path& folder) { fs::create_directory(folder / "SavedData.json.tmp"); },
            "Is a directory", true},
        FailingSave{"FileTooLarge", [](const fs::path&) {}, "File too large", true, 4096},
        FailingSave{"FileReplacedByAFolder",
                    [](const fs::path& folder) {
                        fs::remove(folder / "SavedData.json");
                        fs::create_directory(folder / "SavedData.json");
                        WriteBytes(folder / "SavedData.json" / "x", "x");
                    },
                    "Is a directory", false}),
    [](const auto& info) { return std::string(info.param.name); });

/*
 * Covers what happens when the saved-data file, its folder or its temporary name is not as the
 * store expects. An unreadable file is moved aside whole and the store starts empty; a file with
 * single bad entries loses only those and is copied aside; a failed save keeps the values in
 * memory; a foreign object at the temporary name is left alone. Most cases are tables run through
 * parameterized tests, and each expects a log line that names the cause. Loading happens in the
 * store's constructor, so a LogCapture has to be made before the store.
 */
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
    // Sorted, because a directory iterator promises no order. The folder has to exist, or the
    // iterator throws.
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("SavedData.json.unreadable-")) {
            found.push_back(entry.path());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Text in the store's own form, made by the same formatter, for cases that need a good file to cut
// short or lock.
std::string ValidFile() {
    SavedValues values;
    values["HighScore"] = 1200;
    values["CurrentWorld"] = std::string("Forest");
    return FormatSavedData(values);
}

// A file the store cannot use as a whole, with the reason it should log.
struct BadFile {
    const char* name;
    std::string contents;  // written as the file, unless the case makes a folder
    const char* reason;    // part of the log line
};

// GoogleTest finds this by its name and argument types and prints the case's name instead of the
// raw bytes of the struct.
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

    // Has to come before the store, which reads the file and reports the trouble while it is
    // constructed.
    LogCapture log;
    KeyValueStore store(folder.path());
    EXPECT_TRUE(store.Keys().empty());
    // One line for the whole incident; it has to name the file, the place it went to and the
    // reason.
    ASSERT_EQ(log.lines().size(), 1u);
    std::vector<fs::path> aside = MovedAside(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bad.contents);
    // Moved, not copied: the name is free again for the next save.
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

// Contents that fail as a whole. The first needs an explicit length because NUL bytes would end it
// early. A number such as 1e400 is beyond what a double can hold, so the JSON reader itself gives
// up, even when the number sits in a member the store does not use; an integer that is merely too
// large for 32 bits costs only its entry, as the next table shows. The last argument names the
// cases, and those names have to be unique and made of letters and digits.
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
        BadFile{"SectionMissing",
                R"({"format": "Tessellon saved data", "version": 1, "ints": {}, "hex": {}})",
                "\"strings\" section is missing"},
        BadFile{"NumberTooLargeForTheReader",
                R"({"format": "Tessellon saved data", "version": 1,
                    "ints": {"HighScore": 1e400}, "strings": {}, "hex": {}})",
                "number overflow"},
        BadFile{"HugeNumberOutsideTheEntries",
                R"({"format": "Tessellon saved data", "version": 1, "note": -1e400,
                    "ints": {"HighScore": 10}, "strings": {"CurrentWorld": "Forest"}, "hex": {}})",
                "number overflow"},
        BadFile{"VersionTooLargeForTheReader",
                R"({"format": "Tessellon saved data", "version": 1e999, "ints": {},
                    "strings": {}, "hex": {}})",
                "number overflow"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// One entry that cannot be used, placed in a file that is otherwise good.
struct BadEntry {
    const char* name;
    const char* section;  // the bad entry's section, written into an otherwise good file
    const char* entry;
    const char* key;     // as the log line names it
    const char* reason;  // part of the log line
};

void PrintTo(const BadEntry& bad, std::ostream* out) {
    *out << bad.name;
}

// A file with good entries in every section, one bad entry added to `section`.
std::string FileWithEntry(const std::string& section, const std::string& entry) {
    // Every section starts with one good entry or more, so a bad one can be appended after a comma
    // and the result stays valid JSON. For "ints" and "Coins": 1.5 the section becomes HighScore,
    // FinishedLevel, then Coins.
    std::string ints = R"("HighScore": 1200, "FinishedLevel": 7)";
    std::string strings = R"("CurrentWorld": "Forest")";
    // In this section keys are bytes written in hex: "ff00" stands for the two bytes FF 00,
    // holding the number 3.
    std::string hex = R"("ff00": 3)";
    // Any section name other than "ints" and "strings" selects hex.
    std::string& target = section == "ints" ? ints : section == "strings" ? strings : hex;
    target += ", " + entry;
    return R"({"format": "Tessellon saved data", "version": 1, "ints": {)" + ints +
           R"(}, "strings": {)" + strings + R"(}, "hex": {)" + hex + "}}";
}

}  // namespace

class SavedDataWithABadEntry : public ::testing::TestWithParam<BadEntry> {};

TEST_P(SavedDataWithABadEntry, DropsOnlyThatEntryKeepsTheOriginalAsideAndSaysSo) {
    const BadEntry& bad = GetParam();
    TempFolder folder;
    fs::path file = folder.path() / KeyValueStore::kFileName;
    const std::string original = FileWithEntry(bad.section, bad.entry);
    WriteBytes(file, original);

    LogCapture log;
    KeyValueStore store(folder.path());
    EXPECT_EQ(store.GetInt("HighScore"), 1200);
    EXPECT_EQ(store.GetInt("FinishedLevel"), 7);
    EXPECT_EQ(store.GetString("CurrentWorld"), "Forest");
    // The length is given because the key's second byte is NUL, which would otherwise end it after
    // one byte.
    EXPECT_EQ(store.GetInt(std::string("\xff\x00", 2)), 3);
    // Two numbers, one text and the hex key; a fifth would mean that the bad entry got in.
    EXPECT_EQ(store.Keys().size(), 4u);

    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    const std::string& line = log.lines()[0].message;
    EXPECT_NE(line.find(std::string("\"") + bad.key + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(bad.reason), std::string::npos) << line;
    std::vector<fs::path> aside = MovedAside(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_NE(line.find(aside[0].string()), std::string::npos) << line;
    EXPECT_EQ(ReadBytes(aside[0]), original);
    // The copy aside is in addition to the file here, whereas a file that is unreadable as a whole
    // is moved.
    EXPECT_EQ(ReadBytes(file), original) << "the file stays until the next save";

    // The next save writes the kept entries; the copy aside stays as it was.
    ASSERT_TRUE(store.Save());
    LogCapture quiet;
    KeyValueStore reloaded(folder.path());
    EXPECT_TRUE(quiet.lines().empty());
    EXPECT_EQ(reloaded.Keys(), store.Keys());
    EXPECT_EQ(ReadBytes(aside[0]), original);
}

// The limits are tested one step outside the 32-bit range: 2147483648 and -2147483649. "KeyTwice"
// repeats in "strings" a key that "ints" already has, since a key has one value across all
// sections; the number has to win. "zz" and "xyz1" have an even length, so they can fail only for
// their digits, while "abc" has good digits but does not fill whole bytes.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, SavedDataWithABadEntry,
    ::testing::Values(
        BadEntry{"IntHoldsText", "ints", R"("Coins": "ten")", "Coins", "holds string"},
        BadEntry{"IntHoldsFraction", "ints", R"("Coins": 1.5)", "Coins", "holds number"},
        BadEntry{"IntTooLarge", "ints", R"("Coins": 2147483648)", "Coins", "outside the 32-bit"},
        BadEntry{"IntTooSmall", "ints", R"("Coins": -2147483649)", "Coins", "outside the 32-bit"},
        BadEntry{"IntHoldsAList", "ints", R"("Coins": [1])", "Coins", "holds array"},
        BadEntry{"StringHoldsNumber", "strings", R"("Title": 3)", "Title", "holds number"},
        BadEntry{"StringHoldsNull", "strings", R"("Title": null)", "Title", "holds null"},
        BadEntry{"KeyTwice", "strings", R"("HighScore": "x")", "HighScore", "saved twice"},
        BadEntry{"HexKeyNotHex", "hex", R"("zz": 1)", "zz", "not hex"},
        BadEntry{"HexKeyOddLength", "hex", R"("abc": 1)", "abc", "odd length"},
        BadEntry{"HexValueNotHex", "hex", R"("ab": "xyz1")", "ab", "not hex"},
        BadEntry{"HexValueFraction", "hex", R"("ab": 0.5)", "ab", "holds number"}),
    [](const auto& info) { return std::string(info.param.name); });

// Four entries are bad, each in its own way: text where a number belongs, 9999999999 beyond 32
// bits, a number among the strings, and a key that is not hex. Each gets its own log line, while
// the original is set aside once.
TEST(KeyValueStore, EveryBadEntryIsDroppedWithItsOwnLine) {
    TempFolder folder;
    WriteBytes(folder.path() / KeyValueStore::kFileName,
               R"({"format": "Tessellon saved data", "version": 1,
                   "ints": {"HighScore": 50, "A": "x", "B": 9999999999},
                   "strings": {"C": 1, "CurrentWorld": "Sea"}, "hex": {"q": 1}})");
    LogCapture log;
    KeyValueStore store(folder.path());
    // Keys come in sorted order, not in the order of the file, where HighScore is first.
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"CurrentWorld", "HighScore"}));
    ASSERT_EQ(log.lines().size(), 4u);
    for (const char* key : {"\"A\"", "\"B\"", "\"C\"", "\"q\""}) {
        EXPECT_TRUE(log.Contains(key)) << key;
    }
    EXPECT_EQ(MovedAside(folder.path()).size(), 1u) << "one copy of the original for all";
}

TEST(KeyValueStore, AFolderWhereTheFileShouldBeIsMovedAside) {
    TempFolder folder;
    fs::path file = folder.path() / KeyValueStore::kFileName;
    fs::create_directory(file);
    // A file inside shows that the folder is moved with its contents and not deleted or replaced.
    WriteBytes(file / "inside.txt", "kept");

    LogCapture log;
    KeyValueStore store(folder.path());
    std::vector<fs::path> aside = MovedAside(folder.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0] / "inside.txt"), "kept");
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("folder"), std::string::npos);
    store.SetInt("HighScore", 1);
    // Works only because the folder no longer occupies the file's name.
    EXPECT_TRUE(store.Save());
}

TEST(KeyValueStore, AnUnreadableFileIsMovedAside) {
    // Root reads the file whatever its permissions, so the situation cannot be set up.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root from reading";
    }
    TempFolder folder;
    fs::path file = folder.path() / KeyValueStore::kFileName;
    WriteBytes(file, ValidFile());
    // Takes away reading the file but not renaming it, which depends on the rights to its folder;
    // so moving it aside still works.
    fs::permissions(file, fs::perms::none);

    LogCapture log;
    KeyValueStore store(folder.path());
    EXPECT_TRUE(store.Keys().empty());
    // Only the number of files is checked, as the moved one keeps its permissions and the test
    // cannot read it either.
    ASSERT_EQ(MovedAside(folder.path()).size(), 1u);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("Permission denied"), std::string::npos);
}

TEST(KeyValueStore, MovingAsideNeverReplacesAnEarlierMovedFile) {
    TempFolder folder;
    fs::path file = folder.path() / KeyValueStore::kFileName;
    LogCapture log;
    // None of the three texts is valid saved data, so each store moves its file aside. They follow
    // each other at once, so a name built from a coarse clock alone would repeat and overwrite an
    // earlier file.
    for (const char* contents : {"first", "second", "third"}) {
        WriteBytes(file, contents);
        KeyValueStore store(folder.path());
    }
    std::vector<std::string> kept;
    for (const fs::path& path : MovedAside(folder.path())) {
        kept.push_back(ReadBytes(path));
    }
    // Sorted by contents, since the test does not ask which name went to which file.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second", "third"}));
}

namespace {

// Lowers the largest file this process may write, so writing a file fails part way.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops: by default SIGXFSZ ends the process, whereas
    // ignored it lets the write fail with "File too large". Only the soft limit is lowered,
    // because a process without privileges could not raise the hard one again.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_previous);
        _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undone in the reverse order, so there is no moment with the low limit and the deadly signal
    // together.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_previous);
        std::signal(SIGXFSZ, _previousHandler);
    }

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = nullptr;
};

// A way to make the second save of a store fail, with what should be left afterwards.
struct FailingSave {
    const char* name;
    // Breaks the folder of a store that saved once.
    std::function<void(const fs::path& folder)> breakIt;
    // The system's own text for the error, which the log line has to contain.
    const char* osError;
    // False where breakIt itself removes the old file, so there is nothing left to compare.
    bool oldFileRemains;
    // In bytes; 0 means that no limit is set.
    rlim_t fileSizeLimit = 0;
};

void PrintTo(const FailingSave& failure, std::ostream* out) {
    *out << failure.name;
}

}  // namespace

class FailedSave : public ::testing::TestWithParam<FailingSave> {};

// Saves once, changes the values, breaks something and saves again. The failure has to be returned
// and logged, must not leave a partial temporary file, and must not cost the new values, which are
// saved once the damage is undone.
TEST_P(FailedSave, KeepsTheOldFileAndTheValuesAndSaysSo) {
    const FailingSave& failure = GetParam();
    TempFolder folder;
    KeyValueStore store(folder.path());
    store.SetInt("HighScore", 100);
    ASSERT_TRUE(store.Save());
    const std::string oldFile = ReadBytes(store.filePath());

    store.SetInt("HighScore", 200);
    // 64 KiB is far above the 4096 bytes of the size-limit case, so that write starts and then
    // fails part way.
    store.SetString("CurrentWorld", std::string(64 * 1024, 'w'));
    failure.breakIt(folder.path());
    LogCapture log;
    bool saved;
    {
        // The limit holds for every file the process writes, so it is lifted as soon as Save
        // returns and before the test writes anything else. The optional stays empty in the cases
        // without a limit.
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
    // Undoes whatever the case broke: clears the temporary name, removes a folder in the file's
    // place and makes the store's folder again. Steps that do not apply to a case do nothing.
    std::error_code ec;
    fs::remove_all(store.filePath().string() + ".tmp", ec);
    if (fs::is_directory(store.filePath())) {
        fs::remove_all(store.filePath());
    }
    fs::create_directories(folder.path());
    ASSERT_TRUE(store.Save());
    // Read by a new store, so it proves that the value which failed to save before is now on the
    // disk.
    EXPECT_EQ(KeyValueStore(folder.path()).GetInt("HighScore"), 200);
}

// The size-limit case breaks nothing in the folder; its limit of 4096 does the work.
INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, FailedSave,
    ::testing::Values(
        FailingSave{"FolderGone", [](const fs::path& folder) { fs::remove_all(folder); },
                    "No such file or directory", false},
        FailingSave{"FileTooLarge", [](const fs::path&) {}, "File too large", true, 4096},
        FailingSave{"FileReplacedByAFolder",
                    [](const fs::path& folder) {
                        // A file cannot be renamed over a folder, so the save is blocked at the
                        // real name. The folder gets a file inside, so it is not empty and takes
                        // remove_all to clear.
                        fs::remove(folder / "SavedData.json");
                        fs::create_directory(folder / "SavedData.json");
                        WriteBytes(folder / "SavedData.json" / "x", "x");
                    },
                    "Is a directory", false}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// Something foreign that occupies the temporary name a save would normally use.
struct LeftoverTemporary {
    const char* name;
    // Puts something that is not a temporary file of ours at SavedData.json.tmp.
    std::function<void(const fs::path& temporary, const fs::path& outside)> leave;
    // The word by which the log line has to tell what was found there.
    const char* said;
};

void PrintTo(const LeftoverTemporary& leftover, std::ostream* out) {
    *out << leftover.name;
}

}  // namespace

class LeftoverTemporaryName : public ::testing::TestWithParam<LeftoverTemporary> {};

TEST_P(LeftoverTemporaryName, IsLeftAloneAndSavingGoesOn) {
    const LeftoverTemporary& leftover = GetParam();
    TempFolder folder;
    // A second folder, so that a link can lead to a file outside the store's own.
    TempFolder elsewhere;
    const fs::path outside = elsewhere.path() / "someone-elses-file";
    WriteBytes(outside, "not yours");
    KeyValueStore store(folder.path());
    const fs::path temporary = store.filePath().string() + ".tmp";
    leftover.leave(temporary, outside);

    LogCapture log;
    // A different value each time, so that no save is skipped as unchanged and each one meets the
    // occupied name.
    for (int value : {1, 2, 3}) {
        store.SetInt("HighScore", value);
        ASSERT_TRUE(store.Save()) << "save " << value;
        LogCapture quiet;
        EXPECT_EQ(KeyValueStore(folder.path()).GetInt("HighScore"), value);
    }
    ASSERT_EQ(log.lines().size(), 1u) << "said once, not at every save";
    EXPECT_NE(log.lines()[0].message.find(temporary.string()), std::string::npos);
    EXPECT_NE(log.lines()[0].message.find(leftover.said), std::string::npos);
    // Writing through the link would have changed this file.
    EXPECT_EQ(ReadBytes(outside), "not yours");
    // symlink_status looks at the link itself; a plain exists follows it and would report the
    // broken link as absent.
    EXPECT_TRUE(fs::exists(fs::symlink_status(temporary))) << "what was there is left alone";
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        // The dash matters: the leftover itself is named SavedData.json.tmp and may stay, while
        // names that continue with "tmp-" have to be gone after the saves.
        EXPECT_FALSE(entry.path().filename().string().starts_with("SavedData.json.tmp-"))
            << "no temporary file is left behind: " << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    KeyValueStore, LeftoverTemporaryName,
    ::testing::Values(LeftoverTemporary{"Folder",
                                        [](const fs::path& temporary, const fs::path&) {
                                            // With a file inside, the folder cannot be removed by
                                            // a plain rmdir, and its loss would matter.
                                            fs::create_directory(temporary);
                                            WriteBytes(temporary / "inside", "x");
                                        },
                                        "folder"},
                      LeftoverTemporary{"LinkToAFileElsewhere",
                                        [](const fs::path& temporary, const fs::path& outside) {
                                            fs::create_symlink(outside, temporary);
                                        },
                                        "link"},
                      LeftoverTemporary{"BrokenLink",
                                        [](const fs::path& temporary, const fs::path& outside) {
                                            // The target does not exist. Opening this link to
                                            // create a file would make one outside the store's
                                            // folder.
                                            fs::create_symlink(outside.string() + "-missing",
                                                               temporary);
                                        },
                                        "link"},
                      LeftoverTemporary{"Pipe",
                                        [](const fs::path& temporary, const fs::path&) {
                                            // Opening a pipe for writing waits until someone reads
                                            // from it, so a save that simply opened this name
                                            // would hang. A failed assertion here leaves only the
                                            // lambda, not the test.
                                            ASSERT_EQ(mkfifo(temporary.c_str(), 0600), 0);
                                        },
                                        "not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

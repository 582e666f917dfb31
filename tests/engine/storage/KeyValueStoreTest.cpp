/*
 * Exercises the key-value store through its public methods: typed reads with defaults, saving and
 * loading, syncing, skipped writes, observers and the default folder. Setters change only memory
 * and Save brings the file up to date, so most checks open a second store on the same folder to
 * see what really reached the disk. Whether a save wrote is measured by CountingSync, hooked in
 * with SetSync, which counts in two globals that a test resets just before the save it measures.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace Brindlewood::Engine;

TEST(KeyValueStore, ValuesByTypeWithDefaults) {
    TempFolder folder;
    KeyValueStore store(folder.path());
    EXPECT_FALSE(store.HasKey("HighScore"));
    EXPECT_EQ(store.GetInt("HighScore"), 0);
    // The caller's default comes back only while the key is absent; without one, a missing number
    // reads as 0.
    EXPECT_EQ(store.GetInt("HighScore", -5), -5);
    EXPECT_EQ(store.GetString("CurrentWorld"), "");
    EXPECT_EQ(store.GetString("CurrentWorld", "Meadow"), "Meadow");

    store.SetInt("HighScore", 1200);
    store.SetString("CurrentWorld", "Forest");
    EXPECT_TRUE(store.HasKey("HighScore"));
    EXPECT_EQ(store.GetInt("HighScore", -5), 1200);
    EXPECT_EQ(store.GetString("CurrentWorld", "Meadow"), "Forest");

    // A key read as the other type gives the default; writing it as the other type retypes it.
    EXPECT_EQ(store.GetString("HighScore", "none"), "none");
    // The mismatch leaves the stored value alone: CurrentWorld is still listed by Keys further
    // down.
    EXPECT_EQ(store.GetInt("CurrentWorld", 7), 7);
    store.SetString("HighScore", "lots");
    EXPECT_EQ(store.GetInt("HighScore", 7), 7);
    EXPECT_EQ(store.GetString("HighScore"), "lots");

    store.DeleteKey("HighScore");
    // Deleting a key that was never set is allowed and changes nothing.
    store.DeleteKey("NeverThere");
    EXPECT_FALSE(store.HasKey("HighScore"));
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"CurrentWorld"});
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
}

TEST(KeyValueStore, SettersChangeMemoryAndSaveWritesTheFile) {
    TempFolder folder;
    KeyValueStore store(folder.path());
    store.SetInt("FinishedLevel", 3);
    EXPECT_FALSE(std::filesystem::exists(store.filePath()));
    // A second store knows only the file, so it cannot see a value that the first one holds in
    // memory.
    EXPECT_FALSE(KeyValueStore(folder.path()).HasKey("FinishedLevel"));

    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.filePath(), folder.path() / KeyValueStore::kFileName);
    EXPECT_EQ(KeyValueStore(folder.path()).GetInt("FinishedLevel"), 3);
    // The new contents are written under this name and then renamed over the real one, so a
    // finished save leaves nothing here.
    EXPECT_FALSE(std::filesystem::exists(store.filePath().string() + ".tmp"));

    // Erasing all progress survives a restart once saved.
    store.DeleteAll();
    // Deleting is a change in memory like any other and needs its own save to reach the file.
    ASSERT_TRUE(store.Save());
    EXPECT_TRUE(KeyValueStore(folder.path()).Keys().empty());
}

// A throwaway folder's store (the lab's) saves without waiting for the disk, and otherwise the
// same: the file replaced whole, nothing left at the temporary name, read back by the next run.
TEST(KeyValueStore, AStoreThatNeedNotSurviveAPowerCutSavesTheSame) {
    TempFolder folder;
    KeyValueStore store(folder.path(), SaveDurability::Process);
    EXPECT_EQ(store.durability(), SaveDurability::Process);
    // A store made without naming a durability takes the stronger one; the tests that count syncs
    // to detect a write depend on that.
    EXPECT_EQ(KeyValueStore(folder.path()).durability(), SaveDurability::PowerCut);
    store.SetInt("FinishedLevel", 3);
    ASSERT_TRUE(store.Save());
    // The second save has a file to replace, where the first had none.
    store.SetString("CurrentWorld", "embers");
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(std::filesystem::exists(store.filePath().string() + ".tmp"));
    const KeyValueStore again(folder.path());
    EXPECT_EQ(again.GetInt("FinishedLevel"), 3);
    EXPECT_EQ(again.GetString("CurrentWorld"), "embers");
}

namespace {

// Counts what a save syncs: files and folders.
int fileSyncs = 0;
// Shared by all tests of this process, so each case sets the counter it checks back to 0 before
// saving.
int folderSyncs = 0;
// Stands in for the store's own sync: sorts the descriptor into folder or anything else, then
// really syncs it and returns 0 or the error number, so a failing disk still fails the save. A
// descriptor that fstat cannot examine counts as a file.
int CountingSync(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ++folderSyncs;
    } else {
        ++fileSyncs;
    }
    return ::fsync(fd) != 0 ? errno : 0;
}

}  // namespace

// A save that must survive a power cut syncs the new file before the rename and the folder after
// it; a throwaway folder's store syncs neither.
TEST(KeyValueStore, OnlyASaveThatMustSurviveAPowerCutSyncsTheFileAndTheFolder) {
    // Each tuple is a durability with the file and folder syncs that one save may make: 1 and 1
    // for PowerCut, 0 and 0 for Process.
    for (const auto& [durability, expectedFileSyncs, expectedFolderSyncs] :
         {std::tuple{SaveDurability::PowerCut, 1, 1}, std::tuple{SaveDurability::Process, 0, 0}}) {
        TempFolder folder;
        KeyValueStore store(folder.path(), durability);
        store.SetSync(&CountingSync);
        fileSyncs = 0;
        folderSyncs = 0;
        store.SetInt("FinishedLevel", 3);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(fileSyncs, expectedFileSyncs) << static_cast<int>(durability);
        EXPECT_EQ(folderSyncs, expectedFolderSyncs) << static_cast<int>(durability);
        // Leaving out the syncs must not change what the next store reads.
        EXPECT_EQ(KeyValueStore(folder.path()).GetInt("FinishedLevel"), 3);
    }
}

// A save that would write what the file already holds writes nothing; anything that makes the
// file differ from the values (a change, the file removed or written by someone else, a fresh
// store over a file it did not write in its own form) writes it again.
TEST(KeyValueStore, ASaveWritesOnlyWhenTheFileWouldChange) {
    // One thing that may happen between two saves, and whether the second then has to write. The
    // functions are plain pointers, so the lambdas in the table cannot capture anything.
    struct Case {
        const char* what;
        void (*between)(KeyValueStore& store, const std::filesystem::path& file);
        bool writes;
    };
    const Case cases[] = {
        {"nothing changed", [](KeyValueStore&, const std::filesystem::path&) {}, false},
        {"the same value set again",
         [](KeyValueStore& store, const std::filesystem::path&) { store.SetInt("HighScore", 700); },
         false},
        {"a value changed",
         [](KeyValueStore& store, const std::filesystem::path&) { store.SetInt("HighScore", 701); },
         true},
        {"the file removed",
         [](KeyValueStore&, const std::filesystem::path& file) { std::filesystem::remove(file); },
         true},
        {"the file written by someone else",
         [](KeyValueStore&, const std::filesystem::path& file) {
             // The store's values have not changed here, so remembering its own last save is not
             // enough: it has to notice that the file on disk is no longer the one it wrote.
             std::ofstream(file, std::ios::trunc) << "{}";
         },
         true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        KeyValueStore store(folder.path());
        // The store has the default durability, under which every write syncs the new file once;
        // the number of file syncs is therefore the number of writes.
        store.SetSync(&CountingSync);
        store.SetInt("HighScore", 700);
        store.SetString("CurrentWorld", "embers");
        ASSERT_TRUE(store.Save()) << c.what;
        c.between(store, store.filePath());
        // Forgets the sync of the first save, so that only the second is counted.
        fileSyncs = 0;
        EXPECT_TRUE(store.Save()) << c.what;
        EXPECT_EQ(fileSyncs, c.writes ? 1 : 0) << c.what;
        // Whether the second save wrote or was skipped, the file has to hold the store's current
        // values: 701 after the changed value, 700 in the other cases.
        KeyValueStore again(folder.path());
        EXPECT_EQ(again.GetInt("HighScore"), store.GetInt("HighScore")) << c.what;
        EXPECT_EQ(again.GetString("CurrentWorld"), "embers") << c.what;
    }

    // A store that reads the file it wrote does not write it again; one that reads a file in
    // another form (here without its line breaks) does, once.
    for (const auto& [rewrite, writes] : {std::pair{false, 0}, std::pair{true, 1}}) {
        TempFolder folder;
        {
            // The inner scope ends this store before the file is rewritten, so the one under test
            // learns everything from the disk.
            KeyValueStore first(folder.path());
            first.SetInt("HighScore", 700);
            ASSERT_TRUE(first.Save());
        }
        if (rewrite) {
            std::string text = ReadBytes(folder.path() / KeyValueStore::kFileName);
            // Line breaks between JSON tokens carry no meaning, so the file still reads as
            // HighScore 700 while its bytes differ from what a save would produce.
            std::erase(text, '\n');
            std::ofstream(folder.path() / KeyValueStore::kFileName, std::ios::trunc) << text;
        }
        KeyValueStore store(folder.path());
        ASSERT_EQ(store.GetInt("HighScore"), 700);
        store.SetSync(&CountingSync);
        fileSyncs = 0;
        EXPECT_TRUE(store.Save());
        // After a rewrite the first save restores the store's own form and this one finds nothing
        // to do, hence 1 write and not 2.
        EXPECT_TRUE(store.Save());
        EXPECT_EQ(fileSyncs, writes) << rewrite;
    }
}

TEST(KeyValueStore, KeysAndValuesRoundTripExactly) {
    using namespace std::string_literals;
    // The strings serve as keys as well as values. JSON text has to be Unicode, so those that are
    // not valid UTF-8 need another representation in the file, yet have to come back byte for
    // byte. The one with a NUL inside needs the s suffix, or it would end at the NUL.
    const std::vector<std::string> texts = {
        "",
        "plain",
        "with \"quotes\" and \\back\\slashes\\",
        "line one\nline two\r\nline three",
        "tabs\tand\x01\x02\x1f control \x7f bytes",
        "{\"worldNames\":[\"Forest\",\"Desert\"]}",
        "caf\xc3\xa9 \xe2\x99\xab \xf0\x9f\x8e\xb5",  // two-, three- and four-byte UTF-8
        "\xff\xfe not UTF-8",                         // bytes no UTF-8 text has
        "cut \xe2\x99",                               // a sequence missing its end
        "over\xc0\xaflong",                           // an overlong '/'
        "surrogate \xed\xa0\x80",                     // an encoded UTF-16 surrogate
        "nul\0inside"s,
        std::string(100000, 'x'),
    };
    // Includes both ends of the 32-bit range, where a conversion that is one off would show.
    const std::vector<int32_t> ints = {0, 1, -1, std::numeric_limits<int32_t>::max(),
                                       std::numeric_limits<int32_t>::min()};

    TempFolder folder;
    {
        KeyValueStore store(folder.path());
        for (size_t i = 0; i < texts.size(); ++i) {
            // Key i holds text i + 1, and the last key wraps round to the first text, so a key
            // mixed up with its own value is noticed.
            store.SetString(texts[i], texts[(i + 1) % texts.size()]);
            // The prefix keeps the number's key apart from the text's; under the same key, SetInt
            // would replace the string just set. With five numbers, key 7 gets ints[2], which is
            // -1.
            store.SetInt("int " + texts[i], ints[i % ints.size()]);
        }
        ASSERT_TRUE(store.Save());
    }
    LogCapture log;
    KeyValueStore loaded(folder.path());
    // Loading a file the store wrote itself gives no complaint, however odd the strings in it.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(loaded.Keys().size(), texts.size() * 2);
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        ASSERT_TRUE(loaded.HasKey(texts[i]));
        EXPECT_EQ(loaded.GetString(texts[i]), texts[(i + 1) % texts.size()]);
        // The default is a number that is not in the list, so a lost key cannot pass for a stored
        // 0.
        EXPECT_EQ(loaded.GetInt("int " + texts[i], 12345), ints[i % ints.size()]);
    }
}

namespace {

// Turns each callback into one line of text in the order of the calls, so a whole history can be
// compared at once. Keys and values are copied out of the views, which need not outlive the call.
class RecordingObserver : public IKeyValueStoreObserver {
public:
    void OnIntSet(std::string_view key, int32_t value) override {
        events.push_back("int " + std::string(key) + "=" + std::to_string(value));
    }
    void OnStringSet(std::string_view key, std::string_view value) override {
        events.push_back("string " + std::string(key) + "=" + std::string(value));
    }
    void OnKeyDeleted(std::string_view key, bool existed) override {
        events.push_back("delete " + std::string(key) + (existed ? "" : " (absent)"));
    }
    void OnAllDeleted() override { events.push_back("delete all"); }
    // Keeps only the file's name, because the temporary folder's path is not known to the expected
    // list.
    void OnSaved(const std::filesystem::path& file, bool succeeded) override {
        events.push_back(std::string(succeeded ? "saved " : "save failed ") +
                         file.filename().string());
    }

    std::vector<std::string> events;
};

}  // namespace

TEST(KeyValueStore, ObserversHearEveryWriteInOrder) {
    TempFolder folder;
    KeyValueStore store(folder.path());
    // The store is given plain pointers to these two, which stay owned by the test.
    RecordingObserver first;
    RecordingObserver second;
    store.AddObserver(&first);
    store.AddObserver(&first);  // once is enough
    store.AddObserver(&second);

    store.SetInt("HighScore", 10);
    // The same value again is still reported: observers hear the calls, not the changes.
    store.SetInt("HighScore", 10);
    store.SetString("CurrentWorld", "Forest");
    store.DeleteKey("HighScore");
    // The key is gone by now, so this second deletion arrives with existed false.
    store.DeleteKey("HighScore");
    EXPECT_TRUE(store.Save());
    store.RemoveObserver(&second);
    store.DeleteAll();
    // Without its folder the next save has to fail, and observers are told of that too.
    std::filesystem::remove_all(folder.path());
    LogCapture log;
    EXPECT_FALSE(store.Save());

    const std::vector<std::string> expected = {
        "int HighScore=10", "int HighScore=10",          "string CurrentWorld=Forest",
        "delete HighScore", "delete HighScore (absent)", "saved SavedData.json",
        "delete all",       "save failed SavedData.json"};
    EXPECT_EQ(first.events, expected);
    // Removed after the first save, the second observer has the first six events and misses
    // "delete all" and the failed save.
    EXPECT_EQ(second.events, std::vector<std::string>(expected.begin(), expected.begin() + 6));
}

TEST(KeyValueStore, AStoreOnAFolderNotThereYetMakesItAndSavesThere) {
    TempFolder folder;
    // Only the outer folder exists at this point; "lab-save" does not.
    KeyValueStore store(folder.path() / "lab-save");
    store.SetString("CurrentWorld", "Desert");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(store.folder(), folder.path() / "lab-save");
    EXPECT_EQ(KeyValueStore(folder.path() / "lab-save").GetString("CurrentWorld"), "Desert");
}

TEST(KeyValueStore, DefaultFolderIsTheUsersDataFolderOfTheGame) {
    TempFolder folder;
    // Points the user's data folder into the temporary one, so the test does not touch real saved
    // data.
    setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
    std::filesystem::path expected = folder.path() / "Brindlewood" / "Tessellon";
    std::filesystem::path actual = KeyValueStore::DefaultFolder();
    // Joining with "" ends the expected path in a separator. Paths with and without one compare
    // unequal, so this also requires the trailing separator in the result.
    EXPECT_EQ(std::filesystem::path(actual).lexically_normal(), expected / "");
    // Nothing in the test makes this folder; asking for its name has to.
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(KeyValueStore(actual).filePath(), expected / KeyValueStore::kFileName);
}

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/IKeyValueStoreObserver.h"
#include "engine/storage/SavedDataFormat.h"

namespace Brindlewood::Engine {

// How far a save goes before it counts as done; every save replaces the file atomically.
enum class SaveDurability : uint8_t {
    PowerCut,  // file and folder synced to the disk: the save survives a crash of the machine
    Process,   // handed to the system only, for a folder thrown away after the run (the lab's)
};

// The player's saved values: 32-bit ints and strings by key, kept in one file of a folder.
//
// Setters change memory only; Save() writes the file at once. A save replaces the file
// atomically (temporary file, sync, rename, sync of the folder), so a crash or power cut leaves
// either the previous or the new contents. A save that fails keeps the previous file and the
// values in memory, logs one error line and returns false.
//
// A file that cannot be read is renamed aside (the original name plus ".unreadable-<time>"),
// logged, and the store starts empty; it is never overwritten. When even that rename fails,
// saves are refused so the unreadable file is kept. A readable file with bad entries keeps its
// good ones: each bad entry is dropped with one log line naming its key, and a copy of the
// original file is kept under the same kind of name.
//
// Keys and string values are arbitrary bytes (UTF-8 text in practice) and round-trip exactly.
// Reading a key as the other type gives the default. Main thread only.
class KeyValueStore {
public:
    // The file name of the saved data inside its folder.
    static constexpr std::string_view kFileName = "SavedData.json";

    // Loads the store of a folder; the folder is created when missing.
    explicit KeyValueStore(std::filesystem::path folder,
                           SaveDurability durability = SaveDurability::PowerCut);
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool HasKey(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    void SetInt(std::string_view key, int32_t value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key in byte order.
    std::vector<std::string> Keys() const;

    // Writes every value to the file now. False (and one error line) when the file could not be
    // replaced; the previous file is then untouched. When the file already holds exactly these
    // values (this store wrote or read it, and it has not changed since), nothing is written:
    // the save succeeds at once.
    bool Save();

    void AddObserver(IKeyValueStoreObserver* observer);
    void RemoveObserver(IKeyValueStoreObserver* observer);

    const std::filesystem::path& folder() const { return _folder; }
    const std::filesystem::path& filePath() const { return _file; }
    SaveDurability durability() const { return _durability; }

    // How a save syncs a file or a folder to the disk (::fsync unless changed): 0, or an errno
    // value. A test may count the calls.
    using SyncFunction = int (*)(int fd);
    void SetSync(SyncFunction sync) { _sync = sync; }

    // The user's data folder of the game (SDL's preference path). Empty when the platform has
    // none; a store made on it keeps its values in memory and every save fails.
    static std::filesystem::path DefaultFolder();

private:
    void Load();
    void MoveAside(const std::string& reason);
    void KeepCopyAside(const std::string& contents, const std::vector<DroppedEntry>& dropped);
    std::pair<std::filesystem::path, int> PutAside(
        const std::function<int(const std::filesystem::path&)>& put);
    // Opens the file a save writes before renaming it over the saved data; -1 and errno on
    // failure.
    int OpenTemporary(std::filesystem::path& temporary);
    static int SyncToDisk(int fd);

    std::filesystem::path _folder;
    std::filesystem::path _file;
    SaveDurability _durability = SaveDurability::PowerCut;
    SyncFunction _sync = &SyncToDisk;
    SavedValues _values;
    std::vector<IKeyValueStoreObserver*> _observers;
    // Set when an unreadable file could not be moved aside: saving would destroy it.
    std::string _saveBlockedReason;
    // Set once the usual temporary file name turned out to be taken by a folder or a link.
    bool _temporaryBlocked = false;

    // What the file holds as this store last wrote or read it, and the file as it was then
    // (so that a file replaced, changed or removed since is written again).
    struct FileIdentity {
        uint64_t device = 0;
        uint64_t inode = 0;
        int64_t size = -1;
        int64_t modifiedNs = 0;
        bool operator==(const FileIdentity&) const = default;
    };
    [[nodiscard]] FileIdentity CurrentFileIdentity() const;
    void RememberOnDisk(std::string text);
    std::string _onDisk;
    FileIdentity _onDiskIdentity;
    bool _onDiskKnown = false;
};

}  // namespace Brindlewood::Engine

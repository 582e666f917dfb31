/*
 * Keeps integers and strings in memory by key and saves them all as one text file. The constructor
 * loads the file; one that cannot be used is moved aside, and one with bad entries is copied
 * aside. Setters and deletes change memory only and tell the observers, so nothing reaches the
 * disk until Save, which writes a temporary file and renames it over the real one. When an
 * original could not be preserved, the blocked reason makes Save refuse to replace it. The
 * remembered text and identity of the file let Save skip a write that would change nothing.
 */
#include "engine/storage/KeyValueStore.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>

#include <fmt/format.h>

#include "engine/core/FileDescriptor.h"
#include "engine/core/Log.h"

namespace Brindlewood::Engine {

namespace fs = std::filesystem;

namespace {

std::string OsError(int error) {
    return std::strerror(error);
}

// Reads a whole file; returns 0 or the OS error.
int ReadFile(const fs::path& path, std::string& contents) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return errno;
    }
    char buffer[16384];
    for (;;) {
        // A read may return less than the buffer holds, so only 0 counts as the end of the file.
        // EINTR means a signal came before any byte did, and the read is tried again.
        ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return 0;
        }
        contents.append(buffer, static_cast<size_t>(n));
    }
}

// Returns 0 or the OS error. One write may take only part of the bytes: if 4 of 10 are accepted,
// the loop goes on with the last 6.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// Creates a file that must not exist yet and writes it durably; returns 0 or the OS error.
int WriteNewFile(const fs::path& path, std::string_view bytes) {
    // O_EXCL turns a taken name into EEXIST, which PutAside answers by trying the next name.
    FileDescriptor fd(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (fd.get() < 0) {
        return errno;
    }
    int error = WriteAll(fd.get(), bytes);
    if (error == 0 && ::fsync(fd.get()) != 0) {
        error = errno;
    }
    // The file is closed in either case, but a close error counts only when nothing failed
    // earlier, so the first cause is the one returned.
    if (int closeError = fd.Close(); error == 0) {
        error = closeError;
    }
    // A partial copy must not stay behind, where it would pass for the full original.
    if (error != 0) {
        ::unlink(path.c_str());
    }
    return error;
}

// Renames without replacing anything already there.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifndef __EMSCRIPTEN__  // the browser's file system has no renameat2
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // These two errors mean that this kind of rename is not supported here, so the fallback below
    // is tried. Any other error, EEXIST included, is the answer.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
#endif
    // The file system cannot rename without replacing: check first instead.
    std::error_code ec;
    // symlink_status looks at the name itself and does not follow it, so a link to nothing also
    // counts as taken.
    if (fs::exists(fs::symlink_status(to, ec))) {
        return EEXIST;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

KeyValueStore::KeyValueStore(fs::path folder, SaveDurability durability)
    : _durability(durability) {
    // Without a folder the store still works in memory; only Save is refused.
    if (folder.empty()) {
        _saveBlockedReason = "there is no user data folder";
        return;
    }
    _folder = fs::absolute(folder).lexically_normal();
    // A path ending in a slash has no file name: "/a/b/" becomes "/a/b" here, so both spellings
    // give the same folder.
    if (!_folder.has_filename()) {
        _folder = _folder.parent_path();
    }
    _file = _folder / kFileName;
    std::error_code ec;
    fs::create_directories(_folder, ec);
    if (ec) {
        Log::Error(fmt::format("Could not create the saved data folder {}: {}", _folder.string(),
                               ec.message()));
        return;
    }
    Load();
}

void KeyValueStore::Load() {
    std::error_code ec;
    fs::file_status status = fs::status(_file, ec);
    // Tested before the error code, because a missing file may set that too. No file simply means
    // there is nothing to load, not a failure.
    if (status.type() == fs::file_type::not_found) {
        return;
    }
    if (ec) {
        MoveAside(ec.message());
        return;
    }
    if (status.type() != fs::file_type::regular) {
        MoveAside(status.type() == fs::file_type::directory ? "it is a folder, not a file"
                                                            : "it is not a regular file");
        return;
    }
    std::string contents;
    if (int error = ReadFile(_file, contents)) {
        MoveAside(OsError(error));
        return;
    }
    if (contents.empty()) {
        MoveAside("the file is empty");
        return;
    }
    ParsedSavedData parsed;
    try {
        parsed = ParseSavedData(contents);
    } catch (const SavedDataFormatError& error) {
        MoveAside(error.what());
        return;
    }
    // Reached only after the whole text was parsed, so a format error cannot leave half of the
    // values loaded.
    _values = std::move(parsed.values);
    if (!parsed.dropped.empty()) {
        KeepCopyAside(contents, parsed.dropped);
    } else if (contents == FormatSavedData(_values)) {
        // Remembered only when formatting the loaded values gives back the same bytes. A file that
        // says the same in another layout is therefore rewritten by the next Save.
        RememberOnDisk(std::move(contents));
    }
}

// Device, inode, size and modification time together tell whether the file was replaced or edited.
// The time is in nanoseconds: 5 s and 20 ns give 5000000020. Anything but a regular file yields
// the default identity.
KeyValueStore::FileIdentity KeyValueStore::CurrentFileIdentity() const {
    struct stat info {};
    if (::stat(_file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return {};
    }
    return {static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
            static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

void KeyValueStore::RememberOnDisk(std::string text) {
    _onDiskIdentity = CurrentFileIdentity();
    // If the size on disk differs from the text, something else has changed the file, and the
    // remembered text must not be used to skip a save.
    _onDiskKnown = _onDiskIdentity.size == static_cast<int64_t>(text.size());
    _onDisk = std::move(text);
}

// Tries the aside names one after another until `put` succeeds or fails for another reason
// than the name being taken. Returns the name used and 0, or the last OS error.
std::pair<fs::path, int> KeyValueStore::PutAside(const std::function<int(const fs::path&)>& put) {
    std::string base = _file.string() + ".unreadable-" + TimeStamp();
    int error = 0;
    // The time stamp counts whole seconds, so two files set aside in the same second need a
    // suffix: the plain name comes first, then "-2" up to "-100". If all are taken, the caller
    // gets EEXIST.
    for (int attempt = 1; attempt <= 100; ++attempt) {
        fs::path aside =
            attempt == 1 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, attempt));
        error = put(aside);
        if (error == 0) {
            return {aside, 0};
        }
        if (error != EEXIST) {
            break;
        }
    }
    return {fs::path(), error};
}

// Leaves the store empty. After a successful move the name is free for the next Save; after a
// failed one saving is blocked, since the rename in Save would destroy the unreadable file.
void KeyValueStore::MoveAside(const std::string& reason) {
    _values.clear();
    auto [aside, error] =
        PutAside([this](const fs::path& to) { return RenameNoReplace(_file, to); });
    if (error == 0) {
        Log::Error(fmt::format(
            "Saved data {} could not be read ({}); moved it to {} and started without saved "
            "data",
            _file.string(), reason, aside.string()));
        return;
    }
    _saveBlockedReason =
        fmt::format("the unreadable file there could not be moved aside ({})", OsError(error));
    Log::Error(fmt::format(
        "Saved data {} could not be read ({}) nor moved aside ({}); started without saved data "
        "and will not save over it",
        _file.string(), reason, OsError(error)));
}

// Copies instead of moving, because the good entries are in use and the file stays in place until
// a Save replaces it. That Save writes without the dropped entries, so it is blocked when the copy
// fails.
void KeyValueStore::KeepCopyAside(const std::string& contents,
                                  const std::vector<DroppedEntry>& dropped) {
    auto [aside, error] =
        PutAside([&contents](const fs::path& to) { return WriteNewFile(to, contents); });
    std::string kept = error == 0 ? fmt::format("the original file is kept as {}", aside.string())
                                  : fmt::format(
                                        "the original file could not be copied aside "
                                        "({}), so it will not be saved over",
                                        OsError(error));
    if (error != 0) {
        _saveBlockedReason = fmt::format(
            "entries were dropped and the original could not be kept ({})", OsError(error));
    }
    for (const DroppedEntry& entry : dropped) {
        Log::Error(
            fmt::format("Saved data {}: dropped the entry \"{}\" ({}); kept the other entries; {}",
                        _file.string(), entry.key, entry.reason, kept));
    }
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return _values.contains(key);
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return defaultValue;
    }
    // get_if gives null when the key holds a string, so a value of the other type reads as the
    // default, just like a missing key.
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) {
        return std::string(defaultValue);
    }
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(defaultValue);
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), value);
    } else {
        // Also replaces a string stored under this key: a key has one value, of the type set last.
        it->second = value;
    }
    // Goes by index and reads the size on each turn, because an observer added during a call may
    // reallocate the vector, which would invalidate iterators.
    for (size_t i = 0; i < _observers.size(); ++i) {
        _observers[i]->OnIntSet(key, value);
    }
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        _values.emplace(std::string(key), std::string(value));
    } else {
        it->second = std::string(value);
    }
    for (size_t i = 0; i < _observers.size(); ++i) {
        _observers[i]->OnStringSet(key, value);
    }
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Noted before the erase, since the iterator cannot be used afterwards and observers are told
    // either way.
    bool existed = it != _values.end();
    if (existed) {
        _values.erase(it);
    }
    for (size_t i = 0; i < _observers.size(); ++i) {
        _observers[i]->OnKeyDeleted(key, existed);
    }
}

// Observers get one call for the whole clearing, not one for each key.
void KeyValueStore::DeleteAll() {
    _values.clear();
    for (size_t i = 0; i < _observers.size(); ++i) {
        _observers[i]->OnAllDeleted();
    }
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& entry : _values) {
        keys.push_back(entry.first);
    }
    return keys;
}

// Returns an open descriptor and sets `temporary` to the name in use, or returns -1 with the
// reason in errno. The fixed name is tried until something foreign is found there; after that each
// call makes a fresh unique name.
int KeyValueStore::OpenTemporary(fs::path& temporary) {
    temporary = _file.string() + ".tmp";
    if (!_temporaryBlocked) {
        // Never through a link, and never waiting on a pipe someone left there.
        int fd = ::open(temporary.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
        // Asks the opened file rather than the path, so the answer is about the very file that
        // will be written. A device or a pipe with a reader can open without error and is turned
        // away here.
        struct stat info {};
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            return fd;
        }
        int error = fd >= 0 ? EEXIST : errno;
        if (fd >= 0) {
            ::close(fd);
        }
        // The listed errors mean the name is held by something else, which another name gets
        // round. Others, such as missing rights or a full disk, go back to the caller; errno is
        // set again because close may have changed it.
        if (error != ELOOP && error != EISDIR && error != EEXIST && error != ENXIO) {
            errno = error;
            return -1;
        }
        // Something that is not our temporary file holds the name: leave it alone and save
        // through a name of our own from now on.
        _temporaryBlocked = true;
        Log::Warning(
            fmt::format("{} is not a file the game wrote ({}); saving through another "
                        "temporary file next to it",
                        temporary.string(),
                        error == ELOOP    ? "it is a link"
                        : error == EISDIR ? "it is a folder"
                                          : "it is not a regular file"));
    }
    // mkostemp writes the chosen letters over the six X in place, so the string then holds the
    // real name. It creates the file for the owner alone, and fchmod gives it the mode requested
    // for the fixed name.
    std::string pattern = _file.string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    temporary = pattern;
    if (fd >= 0) {
        ::fchmod(fd, 0644);
    }
    return fd;
}

int KeyValueStore::SyncToDisk(int fd) {
    return ::fsync(fd) != 0 ? errno : 0;
}

bool KeyValueStore::Save() {
    // Every failure leaves through here, so it is logged and the observers hear of it before false
    // is returned.
    auto fail = [this](const std::string& message) {
        Log::Error(message);
        for (size_t i = 0; i < _observers.size(); ++i) {
            _observers[i]->OnSaved(_file, false);
        }
        return false;
    };
    if (!_saveBlockedReason.empty()) {
        return fail(fmt::format("Could not save {}: {}",
                                _file.empty() ? std::string("saved data") : _file.string(),
                                _saveBlockedReason));
    }

    std::string text = FormatSavedData(_values);
    // Equal text is not enough: if another program has touched the file, its identity differs and
    // it is written again.
    if (_onDiskKnown && text == _onDisk && CurrentFileIdentity() == _onDiskIdentity) {
        // The file holds exactly this already: writing and syncing it again would change nothing.
        for (size_t i = 0; i < _observers.size(); ++i) {
            _observers[i]->OnSaved(_file, true);
        }
        return true;
    }
    // Stays false unless the save gets to its end, so after a failure the next Save writes in full
    // even if no value has changed.
    _onDiskKnown = false;
    fs::path temporary;
    {
        FileDescriptor fd(OpenTemporary(temporary));
        if (fd.get() < 0) {
            // Copied at once, because building the message may change errno.
            int error = errno;
            return fail(fmt::format("Could not save {}: creating {} failed: {}", _file.string(),
                                    temporary.string(), OsError(error)));
        }
        const bool sync = _durability == SaveDurability::PowerCut;
        int error = WriteAll(fd.get(), text);
        const char* step = "writing";
        // Each step runs only if the one before it succeeded, and `step` names the last one tried
        // for the message. The contents are synced before the rename; otherwise a power cut could
        // leave the real name on a file whose data never reached the disk.
        if (error == 0 && sync) {
            error = _sync(fd.get());
            step = "syncing";
        }
        if (error == 0) {
            error = fd.Close();
            step = "closing";
        }
        if (error != 0) {
            ::unlink(temporary.c_str());
            return fail(fmt::format("Could not save {}: {} {} failed: {}", _file.string(), step,
                                    temporary.string(), OsError(error)));
        }
    }
    // The rename swaps the file in one step, so a reader finds either the old contents or the new.
    // Up to here the previous save is untouched, and a failure removes only the temporary file.
    if (::rename(temporary.c_str(), _file.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        return fail(fmt::format("Could not save {}: replacing it with {} failed: {}",
                                _file.string(), temporary.string(), OsError(error)));
    }
    // The rename is durable only once the folder itself is synced.
    int error = 0;
    if (_durability == SaveDurability::PowerCut) {
        FileDescriptor folder(::open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        error = folder.get() < 0 ? errno : _sync(folder.get());
    }
    // EINVAL and ENOTSUP come from file systems that cannot sync a folder, and the save counts as
    // done. Any other error is reported as a failure although the new file is already in place;
    // the next Save then writes and syncs it again.
    if (error != 0 && error != EINVAL && error != ENOTSUP) {
        return fail(fmt::format(
            "Saved {} but syncing its folder failed: {}; the save may not survive a power cut",
            _file.string(), OsError(error)));
    }
    RememberOnDisk(std::move(text));
    for (size_t i = 0; i < _observers.size(); ++i) {
        _observers[i]->OnSaved(_file, true);
    }
    return true;
}

void KeyValueStore::AddObserver(IKeyValueStoreObserver* observer) {
    // Null and repeated observers are ignored, so each one is called once per change, in the order
    // they were added.
    if (observer && std::find(_observers.begin(), _observers.end(), observer) == _observers.end()) {
        _observers.push_back(observer);
    }
}

void KeyValueStore::RemoveObserver(IKeyValueStoreObserver* observer) {
    std::erase(_observers, observer);
}

fs::path KeyValueStore::DefaultFolder() {
    char* path = SDL_GetPrefPath("Brindlewood", "Tessellon");
    if (!path) {
        Log::Error(
            fmt::format("The user data folder is not available ({}); progress will not be "
                        "saved",
                        SDL_GetError()));
        // The constructor takes an empty path as having no folder and refuses to save, while the
        // game can still run.
        return {};
    }
    // The path object makes its own copy, so SDL's string can be freed right after.
    fs::path folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace Brindlewood::Engine

#include "tools/lab/RunFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Brindlewood::Tessellon::Lab {

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefix = "tessellon-lab-run-";

// The folders of this process, for the signal handler: fixed storage, no allocation there.
constexpr int kSlots = 16;
char gFolders[kSlots][PATH_MAX];
volatile sig_atomic_t gInUse[kSlots];

// Calls `each` with the name of every entry of the open folder `dir` but "." and "..", read
// with getdents64 into fixed storage: no allocation, async-signal-safe.
template <typename Each>
void ForEachName(int dir, Each&& each) {
    alignas(8) char buffer[16384];
    for (;;) {
        const long n = ::syscall(SYS_getdents64, dir, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        for (long at = 0; at < n;) {
            auto* entry = reinterpret_cast<struct dirent64*>(buffer + at);
            at += entry->d_reclen;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) {
                each(name);
            }
        }
    }
}

// Empties and removes a flat folder with async-signal-safe calls only (the run folders hold
// files only). False while files remain.
bool RemoveFlatFolderOnce(const char* path) {
    int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        return errno == ENOENT;
    }
    ForEachName(dir, [dir](const char* name) { ::unlinkat(dir, name, 0); });
    ::close(dir);
    return ::rmdir(path) == 0 || errno == ENOENT;
}

// Another thread of the lab may still be saving while a signal handler clears its folder, so a
// file can appear after the first pass: try again a few times.
void RemoveFlatFolder(const char* path) {
    for (int pass = 0; pass < 100 && !RemoveFlatFolderOnce(path); ++pass) {
    }
}

void RemoveFoldersAndStop(int signal) {
    for (int i = 0; i < kSlots; ++i) {
        if (gInUse[i]) {
            RemoveFlatFolder(gFolders[i]);
            gInUse[i] = 0;
        }
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void InstallHandlers() {
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        // Only where nobody else handles the signal (a test runner may).
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction action {};
            action.sa_handler = RemoveFoldersAndStop;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
    }
}

// Whether a process still runs; one that has ended but is not reaped yet (a zombie) does not.
bool IsRunning(long pid) {
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
        return false;
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return true;  // cannot tell: keep its folder
    }
    // "pid (name) state ...": the name may hold spaces and parentheses; the state follows the
    // last ')'.
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

// Folders of labs that are no longer running: "tessellon-lab-run-<pid>-..." owned by this
// user, whose process is gone. The temporary folder may hold thousands of entries: only the
// names are read, and only those with the prefix are looked at further.
void RemoveFoldersOfStoppedLabs(const fs::path& temporary) {
    const int dir = ::open(temporary.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return;
    }
    const size_t prefix = std::strlen(kPrefix);
    ForEachName(dir, [&](const char* name) {
        if (std::strncmp(name, kPrefix, prefix) != 0) {
            return;
        }
        char* stop = nullptr;
        const long pid = std::strtol(name + prefix, &stop, 10);
        if (pid <= 0 || *stop != '-' || pid == ::getpid()) {
            return;
        }
        struct stat info {};
        if (::fstatat(dir, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode) ||
            info.st_uid != ::getuid()) {
            return;
        }
        if (!IsRunning(pid)) {
            RemoveFlatFolder((temporary / name).c_str());
        }
    });
    ::close(dir);
}

// Holds off the stopping signals while the list of folders and the folders themselves change
// together, so a stop never falls between making a folder and listing it.
class StopSignalsHeld {
public:
    StopSignalsHeld() {
        sigset_t stops;
        sigemptyset(&stops);
        for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
            sigaddset(&stops, signal);
        }
        ::pthread_sigmask(SIG_BLOCK, &stops, &_previous);
    }
    ~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &_previous, nullptr); }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t _previous;
};

}  // namespace

fs::path RunFolder::Create() {
    const fs::path temporary = fs::temp_directory_path();
    InstallHandlers();
    StopSignalsHeld held;
    std::string pattern = (temporary / (kPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (pattern.size() >= PATH_MAX || ::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a saved-data folder under " + temporary.string() +
                                 ": " + std::strerror(errno));
    }
    for (int i = 0; i < kSlots; ++i) {
        if (!gInUse[i]) {
            std::memcpy(gFolders[i], pattern.c_str(), pattern.size() + 1);
            gInUse[i] = 1;
            break;
        }
    }
    return pattern;
}

void RunFolder::Remove(const fs::path& folder) {
    StopSignalsHeld held;
    for (int i = 0; i < kSlots; ++i) {
        if (gInUse[i] && folder == gFolders[i]) {
            gInUse[i] = 0;
        }
    }
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    // Clearing up after labs that were killed waits until this run is done, so it never
    // delays a run's start.
    RemoveFoldersOfStoppedLabs(folder.parent_path());
}

}  // namespace Brindlewood::Tessellon::Lab

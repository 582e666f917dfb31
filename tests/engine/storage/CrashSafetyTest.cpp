/*
 * Kills a process that saves without pause, 120 times over, and checks that the file left behind
 * is exactly one complete version and newer than the one before. Each round forks a child that
 * runs SaveForever, waits on a pipe for its first completed save, kills it after a random delay
 * and compares the file with Version of the number it holds. The kernel keeps a killed process's
 * writes, so this covers crashes of the program, not power cuts.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/SavedDataFormat.h"

using namespace Brindlewood::Engine;
namespace fs = std::filesystem;

namespace {

// The complete contents of save number n: keys come and go and the text changes length, so a
// file mixed from two saves or cut short cannot pass for a complete one.
SavedValues Version(int n) {
    // For n = 1 the text reaches 20000 + 7919 = 27919 bytes and slot 2 is left out, as 1 + 2
    // divides by 3; for n = 2 it reaches 35838 bytes and slots 1 and 4 are missing.
    SavedValues values;
    values["version"] = n;
    std::string text;
    size_t length = 20000 + static_cast<size_t>(n) * 7919 % 60000;
    for (size_t i = 0; text.size() < length; ++i) {
        text += "save " + std::to_string(n) + " \"part\"\n" + std::to_string(i) + "\t";
    }
    values["text"] = text;
    for (int slot = 0; slot < 5; ++slot) {
        if ((n + slot) % 3 != 0) {
            values["slot " + std::to_string(slot)] = n * 10 + slot;
        }
    }
    return values;
}

// Clears the store first, or slots that version n leaves out would stay from the version before.
void WriteVersion(KeyValueStore& store, int n) {
    store.DeleteAll();
    for (const auto& [key, value] : Version(n)) {
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            store.SetInt(key, *number);
        } else {
            store.SetString(key, std::get<std::string>(value));
        }
    }
}

// Saves ever newer versions until it is killed; reports its first completed save on the pipe.
[[noreturn]] void SaveForever(const fs::path& folder, int reportFd) {
    // Reads the last saved version back, so numbers keep rising from one child to the next.
    KeyValueStore store(folder);
    int n = store.GetInt("version", 0);
    bool reported = false;
    for (;;) {
        WriteVersion(store, ++n);
        if (!store.Save()) {
            // _exit skips the destructors and exit handlers inherited from the test process; the
            // code tells a failed save (3) from a failed pipe (4).
            _exit(3);
        }
        if (!reported) {
            char byte = 1;
            if (write(reportFd, &byte, 1) != 1) {
                _exit(4);
            }
            reported = true;
        }
    }
}

}  // namespace

TEST(KeyValueStoreCrashSafety, KilledMidSaveLeavesACompleteVersion) {
    TempFolder folder;
    fs::path file = folder.path() / KeyValueStore::kFileName;
    // A fixed seed gives the same delays in every run.
    std::mt19937 random(20240607);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int lastVersion = 0;
    int killsWithTemporaryFile = 0;
    const int kKills = 120;

    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            // Never returns, so the child cannot run on into the parent's checks or delete the
            // folder through its destructor.
            SaveForever(folder.path(), pipeFds[1]);
        }
        // With this end closed, read returns 0 instead of waiting forever if the child dies before
        // its first save.
        close(pipeFds[1]);
        char byte = 0;
        ssize_t got = read(pipeFds[0], &byte, 1);
        close(pipeFds[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the saving child stopped before its first save, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the saving child failed with exit code " << WEXITSTATUS(status);

        killsWithTemporaryFile += fs::exists(file.string() + ".tmp") ? 1 : 0;
        // Parses the raw bytes before any store opens the folder, since a store moves an
        // unreadable file aside.
        ParsedSavedData parsed;
        ASSERT_NO_THROW(parsed = ParseSavedData(ReadBytes(file))) << "after kill " << kill;
        ASSERT_TRUE(parsed.dropped.empty()) << "after kill " << kill;
        const SavedValues& values = parsed.values;
        ASSERT_TRUE(values.contains("version"));
        int version = std::get<int32_t>(values.at("version"));
        ASSERT_EQ(values, Version(version)) << "after kill " << kill;
        // Strictly greater, because every child reported at least one completed save before it was
        // killed.
        ASSERT_GT(version, lastVersion) << "a completed save was lost after kill " << kill;
        lastVersion = version;

        LogCapture log;
        EXPECT_EQ(KeyValueStore(folder.path()).GetInt("version"), version);
        EXPECT_TRUE(log.lines().empty());
    }
    std::cout << kKills << " kills, " << killsWithTemporaryFile
              << " of them during a save (temporary file present), " << lastVersion
              << " saves completed\n";
}

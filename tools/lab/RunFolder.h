#pragma once

#include <filesystem>

namespace Brindlewood::Tessellon::Lab {

// The lab's own saved-data folders, one per headless run, under the system's temporary folder
// ("tessellon-lab-run-<pid>-XXXXXX", private to the user).
//
// They never pile up: a lab stopped by SIGTERM, SIGINT or SIGHUP (a timeout, Ctrl-C, a closed
// terminal) removes its folders before it ends, and each run that ends removes those whose
// lab is gone, killed with SIGKILL or crashed.
class RunFolder {
public:
    static std::filesystem::path Create();
    static void Remove(const std::filesystem::path& folder);
};

}  // namespace Brindlewood::Tessellon::Lab

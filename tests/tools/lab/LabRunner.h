#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// Runs tessellon-lab as the designers run it.
namespace LabRunner {

struct Result {
    int status;
    std::string output;
};

// Runs the lab with `args` (already quoted where needed), stdout and stderr together unless
// `withStderr` is false.
inline Result Lab(const std::string& args, bool withStderr = true) {
    const std::string command = std::string("\"") + TESSELLON_LAB_PATH + "\" " + args +
                                (withStderr ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {-1, "cannot run " + command};
    }
    std::string output;
    std::array<char, 512> chunk;
    while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) {
        output.append(chunk.data(), n);
    }
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

}  // namespace LabRunner

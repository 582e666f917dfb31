#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// Runs one of the project's tools through the shell, as the designers and the build run it.
namespace CommandRun {

struct Result {
    int status;  // the exit status, -1 when the tool did not exit normally
    std::string output;
};

// Runs `command` (already quoted where needed) and gathers what it writes on stdout.
inline Result Run(const std::string& command) {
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

}  // namespace CommandRun

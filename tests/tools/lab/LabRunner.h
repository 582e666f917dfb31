#pragma once

#include <string>

#include "../CommandRun.h"

// Runs tessellon-lab as the designers run it.
namespace LabRunner {

using Result = CommandRun::Result;

// Runs the lab with `args` (already quoted where needed), stdout and stderr together unless
// `withStderr` is false.
inline Result Lab(const std::string& args, bool withStderr = true) {
    return CommandRun::Run(std::string("\"") + TESSELLON_LAB_PATH + "\" " + args +
                           (withStderr ? " 2>&1" : " 2>/dev/null"));
}

}  // namespace LabRunner

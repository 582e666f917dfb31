#pragma once

#include <stdexcept>
#include <string>

namespace Brindlewood::Engine {

// An error after which the application cannot go on: the frame loop prints its one line and
// ends the process with status 1 instead of carrying on with the next frame. For errors a
// designer causes at start-up (a level that does not load), where a half-started game would
// only hide the problem.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Brindlewood::Engine

#pragma once

#include <stdexcept>

namespace Brindlewood::Engine {

// Misuse of the scene: an unknown template, a parent that would make a loop, a destroyed
// object used again. The message names the objects involved.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Brindlewood::Engine

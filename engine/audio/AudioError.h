#pragma once

#include <stdexcept>

#include "engine/resources/Resources.h"

namespace Brindlewood::Engine {

// A misuse of the audio engine (no free voice, a device that cannot start).
class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sound file that cannot be used. The message names the file and what is wrong with it.
class AudioClipError : public ResourceError {
public:
    using ResourceError::ResourceError;
};

}  // namespace Brindlewood::Engine

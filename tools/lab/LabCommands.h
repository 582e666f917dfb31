#pragma once

#include <span>
#include <string>

// The lab's commands. Each takes the arguments after its name and returns the exit status;
// a bad command line throws UsageError (exit 2), any other failure throws with a message
// (exit 1).
namespace Brindlewood::Tessellon::Lab {

// render-audio: renders clips scheduled on the audio clock through the offline mixer into a
// WAV file.
int RenderAudioCommand(std::span<const std::string> args);

}  // namespace Brindlewood::Tessellon::Lab

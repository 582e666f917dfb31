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

// check-levels: parses the manifest and every level with the game's own parser.
int CheckLevelsCommand(std::span<const std::string> args);
// autoplay: plays a level headlessly, tapping every target at its moment plus an error, and
// prints what happens as JSON Lines.
int AutoplayCommand(std::span<const std::string> args);
// render: the frame at a moment of an autoplay run, as PNG.
int RenderCommand(std::span<const std::string> args);
// audio: the mixed sound of an autoplay run, as WAV.
int AudioCommand(std::span<const std::string> args);
// calibrate: plays the SYNC screen tapping every click a set time after it is heard, saves
// the offset, and prints JSON Lines ending in the summary with "offset_ms".
int CalibrateCommand(std::span<const std::string> args);
// note-timing: when each note of an autoplay run is heard, against its judged moment and the
// music's sixteenth grid, measured from the run's sound.
int NoteTimingCommand(std::span<const std::string> args);

}  // namespace Brindlewood::Tessellon::Lab

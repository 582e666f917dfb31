// tessellon-lab: the designers' headless tool.
//
//   tessellon-lab <command> [--option value ...]
//   tessellon-lab --help
#include <algorithm>
#include <cstdio>
#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/lab/LabCommands.h"
#include "tools/lab/LabOptions.h"

using namespace Brindlewood::Tessellon::Lab;

namespace {

// A table pairs each command name with its function and help text; main looks up the first
// argument in it and passes the remaining ones on. What the function returns becomes the exit
// status, and exceptions end here as a message on standard error with status 2 for wrong usage or
// 1 for a failed run. The usage text is printed from the same table, so a new command needs only
// its function and an entry.
struct Command {
    std::string_view name;
    int (*run)(std::span<const std::string> args);
    std::string_view help;  // one line: the options, then what it does
};

constexpr Command kCommands[] = {
    {"check-levels", CheckLevelsCommand,
     "[--resources DIR]  parses the manifest and every level; prints \"ok: N levels\" or one "
     "line per problem, FILE:LINE: message"},
    {"autoplay", AutoplayCommand,
     "--level N [--timing-error-ms E] [--miss-at K] [--fps F] [--seed S] [--resources DIR] "
     "[--save-dir DIR] [--device-buffer N [--device-latency-ms L]]  plays level N (2 is the "
     "first manifest entry), tapping every target at its moment plus E ms (1: the tutorial); "
     "prints JSON Lines. --device-buffer makes the sound device a card that mixes whole "
     "buffers of N frames ahead and is heard L ms later"},
    {"render", RenderCommand,
     "--level N --at S --out FILE.png [autoplay options]  the frame at S seconds of that run"},
    {"audio", AudioCommand,
     "--level N --seconds S --out FILE.wav [autoplay options]  the mixed sound of that run"},
    {"calibrate", CalibrateCommand,
     "--tap-offset-ms E [--fps F] [--seed S] [--resources DIR] [--save-dir DIR] "
     "[--device-buffer N [--device-latency-ms L]]  plays the SYNC screen tapping every click E "
     "ms after it is heard, saves the offset (\"CalibrationOffsetMs\"); prints JSON Lines "
     "ending in the summary with offset_ms"},
    {"note-timing", NoteTimingCommand,
     "--level N [autoplay options]  plays the run twice, with and without the notes' sound, "
     "and prints when each note is heard against the judged moment and the music's "
     "sixteenths (JSON Lines, max errors in the summary)"},
    {"render-audio", RenderAudioCommand,
     "--seconds S --schedule NAME@T[,NAME@T...] --out FILE.wav [--music] [--cutoff HZ] "
     "[--bits 16|32] [--resources DIR]  renders clips (by asset name) started at clock times "
     "T, through the offline mixer"},
};

void PrintUsage(std::FILE* out) {
    std::fprintf(out, "usage: tessellon-lab <command> [options]\n\ncommands:\n");
    for (const Command& c : kCommands) {
        // A string_view promises no terminating zero, so each is printed by length; the * in the
        // format takes an int, hence the casts.
        std::fprintf(out, "  %.*s %.*s\n", static_cast<int>(c.name.size()), c.name.data(),
                     static_cast<int>(c.help.size()), c.help.data());
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The min covers an argc of 0, where argv + 1 would lie past argv + argc. With an argc of 3,
    // args holds two strings.
    const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
    if (args.empty()) {
        PrintUsage(stderr);
        return 2;
    }
    // Help is recognised only as the first argument; after a command name it is left to that
    // command's own options.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintUsage(stdout);
        return 0;
    }
    for (const Command& c : kCommands) {
        if (c.name != args[0]) {
            continue;
        }
        // A std::string, because the %s in the messages below needs a terminated name.
        const std::string name(c.name);
        try {
            // args is not empty here, so subspan(1) is valid and simply empty when the command
            // stands alone. The span only borrows the strings, which live until main returns.
            return c.run(std::span<const std::string>(args).subspan(1));
        } catch (const UsageError& e) {
            // Handlers are tried in order, so this one stands before the general one. It adds the
            // command's own usage line, since the options were at fault.
            std::fprintf(stderr, "tessellon-lab %s: %s\nusage: tessellon-lab %s %.*s\n",
                         name.c_str(), LabOptions::Shown(e.what()).c_str(), name.c_str(),
                         static_cast<int>(c.help.size()), c.help.data());
            return 2;
        } catch (const std::exception& e) {
            // Here the options were accepted but the work failed, for example on a clip that does
            // not exist, so no usage line is printed.
            std::fprintf(stderr, "tessellon-lab %s: %s\n", name.c_str(),
                         LabOptions::Shown(e.what()).c_str());
            return 1;
        }
    }
    // Reached only when no name in the table matched, since a match returns from inside the loop.
    std::fprintf(stderr, "tessellon-lab: unknown command \"%s\"\n",
                 LabOptions::Shown(args[0]).c_str());
    PrintUsage(stderr);
    return 2;
}

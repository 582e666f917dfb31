#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FatalError.h"
#include "game/types/Level.h"
#include "game/types/Target.h"

namespace Brindlewood::Tessellon {

class GameContext;

// A level text that does not parse: the line (1-based) and what is wrong with it.
class LevelParseError : public std::runtime_error {
public:
    LevelParseError(int line, const std::string& message)
        : std::runtime_error(message), _line(line) {}
    int line() const { return _line; }

private:
    int _line;
};

// A level or the manifest failed to load at start-up: "<resource>:<line>: <what is wrong>".
// The game cannot start without its levels.
class LevelLoadError : public Engine::FatalError {
public:
    using Engine::FatalError::FatalError;
};

// Level text parsing and the level progress measure.
//
// Level file: line 1 "nBars,nX,nY[,ignored...]"; every further line one target
// "bar,count,sixteenth,x,y[,note[,ignored...]]". Lines end in LF or CR LF; integers are decimal
// 32-bit with an optional sign and blanks around them; the note is trimmed, five fields give the
// default note, an empty sixth field an empty note. No line is skipped.
class LevelUtils {
public:
    static Level CreateLevel(const std::string& name, std::string_view levelConfigString);
    // Throws LevelParseError with line 0; CreateLevel adds the line.
    static Target ReadTargetLine(std::string_view line);

    // Lines separated by LF or CR LF (a lone CR stays part of its line).
    static std::vector<std::string_view> SplitLines(std::string_view text);
    // The manifest's level names: every line without "#", exactly as written.
    struct ManifestEntry {
        std::string name;
        int line = 0;
    };
    static std::vector<ManifestEntry> ReadManifest(std::string_view text);

    // (4 (bar - 1) + count) / (4 nBars) of the level in play; 0 without one. Not clamped.
    static float GetCurrentProgress(GameContext& context);
    static float GetCurrentProgress(GameContext& context, const BeatTime& beatTime);
};

}  // namespace Brindlewood::Tessellon

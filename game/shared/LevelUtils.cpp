#include "game/shared/LevelUtils.h"

#include <charconv>
#include <limits>

#include "game/entities/GameContext.h"

namespace Brindlewood::Tessellon {

namespace {

bool IsBlank(char c) {
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Yields one field more than there are commas, empty ones included: "1,,3" gives three fields and
// an empty line gives one, so the result is never empty.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = line.find(',', start);
        if (comma == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
}

// Makes a field fit for a one-line error message: a carriage return becomes a visible \r, other
// control characters below 0x20 a question mark.
std::string Shown(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\r') {
            out += "\\r";
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += '?';
        } else {
            out += c;
        }
    }
    return out;
}

int32_t ParseInt(std::string_view field, const char* what, int fieldNumber) {
    std::string_view t = Trim(field);
    std::string_view digits = t;
    // from_chars takes a minus but no plus, so one plus is removed by hand. A second sign then
    // empties the text, or "+-5" would be read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
            digits = {};
        }
    }
    int64_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // Tested before the range, so a long number with a letter behind it is reported as no whole
    // number. The ptr test refuses trailing text such as "12a".
    if (digits.empty() || ec == std::errc::invalid_argument || ptr != end) {
        throw LevelParseError(0, "field " + std::to_string(fieldNumber) + " (" + what + ") \"" +
                                     Shown(field) + "\" is not a whole number");
    }
    // 3000000000 fits 64 bits and is caught by the comparisons; a number too long even for 64 bits
    // is caught by the error code.
    if (ec == std::errc::result_out_of_range || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        throw LevelParseError(0, "field " + std::to_string(fieldNumber) + " (" + what + ") \"" +
                                     Shown(field) + "\" is out of the 32-bit range");
    }
    return static_cast<int32_t>(value);
}

constexpr int64_t kLowest = std::numeric_limits<int32_t>::min();
constexpr int64_t kHighest = std::numeric_limits<int32_t>::max();

bool Fits(int64_t v) {
    return v >= kLowest && v <= kHighest;
}

std::string OutOfRange(int fieldNumber, const char* what, int32_t value, const std::string& effect,
                       int64_t sixteenths) {
    return "field " + std::to_string(fieldNumber) + " (" + what + ") " + std::to_string(value) +
           " " + effect + " " + std::to_string(sixteenths) +
           ", outside the game's range of sixteenths (" + std::to_string(kLowest) + " to " +
           std::to_string(kHighest) + ")";
}

// The game counts positions in sixteenths as 32-bit integers, one-based: (1, 1, 1) is 1. A
// target whose position, or any step of adding it up, leaves that range cannot be played.
void CheckTargetPosition(int32_t bar, int32_t count, int32_t sixteenth) {
    // Bar 3, count 2, sixteenth 1 gives 32 + 4 + 1 = 37. In 64 bits no product or sum here can
    // overflow. Zero and negative fields pass as long as the sums fit: (0, 1, 1) is -15.
    const int64_t bars = 16 * (static_cast<int64_t>(bar) - 1);
    if (!Fits(bars)) {
        throw LevelParseError(
            0, OutOfRange(1, "bar", bar, "puts the bar's start at sixteenth", bars + 1));
    }
    const int64_t counts = 4 * (static_cast<int64_t>(count) - 1);
    // The partial sum must fit both with and without the one-based 1, even if the sixteenth would
    // bring the total back into range.
    if (!Fits(counts) || !Fits(bars + counts) || !Fits(bars + counts + 1)) {
        throw LevelParseError(
            0, OutOfRange(2, "count", count, "puts the count at sixteenth", bars + counts + 1));
    }
    const int64_t total = bars + counts + sixteenth;
    if (!Fits(total)) {
        throw LevelParseError(
            0, OutOfRange(3, "sixteenth", sixteenth, "puts the target at sixteenth", total));
    }
}

// The level finishes at the first sixteenth of bar nBars + 1, which must be a position too.
void CheckLevelLength(int32_t nBars) {
    // Four bars end at sixteenth 65. The largest nBars that passes is 134217727.
    const int64_t end = 16 * static_cast<int64_t>(nBars) + 1;
    if (!Fits(end)) {
        throw LevelParseError(
            1, OutOfRange(1, "nBars", nBars, "puts the level's end at sixteenth", end));
    }
}

}  // namespace

// The result has at least one line, even for empty text, and text ending in a line feed gives an
// empty last line. CreateLevel would read that line as a target and reject it, so level text must
// end without a line feed.
std::vector<std::string_view> LevelUtils::SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (;;) {
        size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        size_t end = lf;
        // The end > start test keeps an empty line from looking at the character before its own
        // start.
        if (end > start && text[end - 1] == '\r') {
            --end;
        }
        lines.push_back(text.substr(start, end - start));
        start = lf + 1;
    }
}

std::vector<LevelUtils::ManifestEntry> LevelUtils::ReadManifest(std::string_view text) {
    std::vector<ManifestEntry> entries;
    int lineNumber = 0;
    for (std::string_view line : SplitLines(text)) {
        // Counted before comments are skipped, so each entry keeps its line number in the text: a
        // name below one comment line gets 2.
        ++lineNumber;
        // A # anywhere drops the whole line, not just the part behind it. Empty lines are kept as
        // entries.
        if (line.find('#') != std::string_view::npos) {
            continue;
        }
        entries.push_back({std::string(line), lineNumber});
    }
    return entries;
}

Target LevelUtils::ReadTargetLine(std::string_view line) {
    std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() < 5) {
        throw LevelParseError(0,
                              "a target needs 5 fields (bar, count, sixteenth, x, y) and an "
                              "optional note, found " +
                                  std::to_string(fields.size()));
    }
    int32_t bar = ParseInt(fields[0], "bar", 1);
    int32_t count = ParseInt(fields[1], "count", 2);
    int32_t sixteenth = ParseInt(fields[2], "sixteenth", 3);
    int32_t x = ParseInt(fields[3], "x", 4);
    int32_t y = ParseInt(fields[4], "y", 5);
    // Must come before the BeatTime is built, so that no position outside the 32-bit range gets
    // that far.
    CheckTargetPosition(bar, count, sixteenth);
    BeatTime time(bar, count, sixteenth);
    if (fields.size() == 5) {
        return Target(time, x, y);
    }
    // The sixth field is the note, trimmed. Later fields are ignored, so a note ends at its first
    // comma.
    return Target(time, x, y, std::string(Trim(fields[5])));
}

Level LevelUtils::CreateLevel(const std::string& name, std::string_view levelConfigString) {
    std::vector<std::string_view> lines = SplitLines(levelConfigString);
    std::vector<std::string_view> header = SplitFields(lines[0]);
    if (header.size() < 3) {
        throw LevelParseError(
            1, "the header needs 3 fields (nBars, nX, nY), found " + std::to_string(header.size()));
    }
    int32_t nBars, nX, nY;
    try {
        nBars = ParseInt(header[0], "nBars", 1);
        nX = ParseInt(header[1], "nX", 2);
        nY = ParseInt(header[2], "nY", 3);
    } catch (const LevelParseError& e) {
        throw LevelParseError(1, e.what());
    }
    CheckLevelLength(nBars);
    std::vector<Target> targets;
    // SplitLines returns at least one line, so the subtraction cannot wrap around.
    targets.reserve(lines.size() - 1);
    for (size_t i = 1; i < lines.size(); ++i) {
        try {
            targets.push_back(ReadTargetLine(lines[i]));
        } catch (const LevelParseError& e) {
            throw LevelParseError(static_cast<int>(i) + 1, e.what());
        }
    }
    return Level(name, nBars, nX, nY, std::move(targets));
}

float LevelUtils::GetCurrentProgress(GameContext& context) {
    // The beat time is read before the level is looked up, so the context must hold one even when
    // no level is current.
    return GetCurrentProgress(context, context.beatTime().value);
}

float LevelUtils::GetCurrentProgress(GameContext& context, const BeatTime& beatTime) {
    GameEntity* current = context.currentLevelEntity();
    if (current == nullptr || !current->hasLevel()) {
        return 0.0f;
    }
    // In 64 bits: the running position and a level's length may be anything 32 bits hold.
    const int64_t numerator = 4 * (static_cast<int64_t>(beatTime.Bar()) - 1) + beatTime.Count();
    // Bar 2, count 3 of a four-bar level gives 7 / 16 = 0.4375. The result is not clamped: a
    // position before the first bar gives 0 or less, one past the last bar more than 1.
    const int64_t denominator = 4 * static_cast<int64_t>(current->level().value.NBars());
    return static_cast<float>(numerator) / static_cast<float>(denominator);
}

}  // namespace Brindlewood::Tessellon

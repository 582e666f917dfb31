#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Brindlewood::Engine {

using SavedValue = std::variant<int32_t, std::string>;
using SavedValues = std::map<std::string, SavedValue, std::less<>>;

// The text of a saved-data file is not one this game wrote: the message says what is wrong.
class SavedDataFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The saved-data file is JSON a person can read:
//   {"format": "Tessellon saved data", "version": 1,
//    "ints": {"HighScore": 1200}, "strings": {"CurrentWorld": "Forest"},
//    "hex": {}}
// Entries whose key or string value is not valid UTF-8 go to "hex", keyed by the hex of the key,
// holding an int or the hex of the string, so any bytes round-trip exactly.
std::string FormatSavedData(const SavedValues& values);
// One saved entry that could not be kept: its key as shown in the file and what is wrong.
struct DroppedEntry {
    std::string key;
    std::string reason;
};

struct ParsedSavedData {
    SavedValues values;
    std::vector<DroppedEntry> dropped;
};

// Reads a saved-data file. A file that is not ours as a whole (syntax, a number the reader
// cannot hold, a missing section, an unknown format or a newer version) throws
// SavedDataFormatError naming what is wrong. A bad entry alone (a wrong type, an int outside
// 32 bits, a key that is not hex, a key given twice) is dropped and listed; the others are kept.
ParsedSavedData ParseSavedData(std::string_view text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

}  // namespace Brindlewood::Engine

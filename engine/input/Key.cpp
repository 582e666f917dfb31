/*
 * Converts keys to names and back through one table indexed by the enum's value. Table and enum
 * must therefore keep the same order; the static_assert checks only that their lengths agree.
 */
#include "engine/input/Key.h"

#include <cctype>
#include <iterator>

namespace Brindlewood::Engine {

namespace {

// clang-format off
constexpr std::string_view kKeyNames[] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
    "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Delete",
    "Left", "Right", "Up", "Down",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "Comma", "Period", "Slash",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(std::size(kKeyNames) == kKeyCount, "every key needs its name");

// The casts matter because tolower is undefined for negative char values other than EOF.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Key::Count and out-of-range values give "Unknown", which KeyFromName does not turn back into a
// key.
std::string_view KeyName(Key key) {
    int index = static_cast<int>(key);
    return index >= 0 && index < kKeyCount ? kKeyNames[index] : std::string_view("Unknown");
}

std::optional<Key> KeyFromName(std::string_view name) {
    // Digits are named "Digit0" to "Digit9" in the table, so a bare "7" is handled here as Digit0
    // plus 7.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0]))) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0'));
    }
    // An empty name matches no entry and ends as nullopt.
    for (int i = 0; i < kKeyCount; ++i) {
        if (EqualsIgnoringCase(name, kKeyNames[i])) {
            return static_cast<Key>(i);
        }
    }
    return std::nullopt;
}

}  // namespace Brindlewood::Engine

/*
 * Parses a command's arguments into a name-to-text map, checking them against the accepted specs,
 * and turns text into numbers on request. The constructor settles names, duplicates and missing
 * values; number syntax and ranges are checked later, when a command calls Number or
 * OptionalNumber. User text quoted in errors goes through Shown, so that control characters don't
 * reach the terminal raw.
 */
#include "tools/lab/LabOptions.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace Brindlewood::Tessellon::Lab {

LabOptions::LabOptions(std::span<const std::string> args, std::span<const OptionSpec> specs) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The length test refuses a bare "--", which has no name after it.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            throw UsageError("unexpected argument \"" + Shown(arg) + "\"");
        }
        const std::string name = arg.substr(2);
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : specs) {
            if (s.name == name) {
                spec = &s;
            }
        }
        if (spec == nullptr) {
            throw UsageError("unknown option " + Shown(arg));
        }
        if (_values.contains(name)) {
            throw UsageError(arg + " is given twice");
        }
        std::string value;
        if (spec->takesValue) {
            // A following "--name" counts as a missing value, not as the value. A single dash is
            // accepted, so negative numbers such as -5 get through.
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                throw UsageError(arg + " needs a value");
            }
            value = args[++i];
        }
        // A flag is stored with an empty text; its presence in the map is what Has reports.
        _values.emplace(name, std::move(value));
    }
}

bool LabOptions::Has(std::string_view name) const {
    return _values.contains(name);
}

// The reference points into the map and lives as long as this object.
const std::string& LabOptions::Value(std::string_view name) const {
    auto found = _values.find(name);
    if (found == _values.end()) {
        throw UsageError("--" + std::string(name) + " is required");
    }
    return found->second;
}

std::optional<std::string> LabOptions::Optional(std::string_view name) const {
    auto found = _values.find(name);
    if (found == _values.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string NumberRange::Describe() const {
    const char* kind = whole ? "whole numbers" : "numbers";
    if (leastAllowed) {
        return fmt::format("{} from {} to {}", kind, least, most);
    }
    return fmt::format("{} above {} and at most {}", kind, least, most);
}

double LabOptions::Number(std::string_view name, const NumberRange& range) const {
    return ParseNumber("--" + std::string(name), Value(name), range);
}

std::optional<double> LabOptions::OptionalNumber(std::string_view name,
                                                 const NumberRange& range) const {
    // Absence is fine here, but an option that is given with a bad value still throws.
    if (!Has(name)) {
        return std::nullopt;
    }
    return Number(name, range);
}

double LabOptions::ParseNumber(std::string_view what, std::string_view text,
                               const NumberRange& range) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed, so "12x" is not a number. An overflowing value counts as a
    // number here so that the range message is shown for it. "nan" is refused below as no number,
    // while "inf" passes this test and fails the range check.
    const bool number = !text.empty() && stop == end &&
                        (error == std::errc() || error == std::errc::result_out_of_range);
    if (!number || std::isnan(value)) {
        throw UsageError(fmt::format("{}: \"{}\" is not a number", what, Shown(text)));
    }
    // Out of range of a double ("1e999") is out of every range too.
    const bool inRange = error == std::errc() && std::isfinite(value) &&
                         (range.leastAllowed ? value >= range.least : value > range.least) &&
                         value <= range.most && (!range.whole || value == std::floor(value));
    if (!inRange) {
        throw UsageError(fmt::format("{}: {} is out of range; allowed are {}", what, Shown(text),
                                     range.Describe()));
    }
    return value;
}

std::string LabOptions::Shown(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (char c : text) {
        // Made unsigned so that bytes from 0x80 up, as in UTF-8 letters, aren't negative and taken
        // for control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            shown += "\\n";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\r') {
            shown += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            shown += fmt::format("\\x{:02x}", byte);
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace Brindlewood::Tessellon::Lab

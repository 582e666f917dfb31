#pragma once

#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Brindlewood::Tessellon::Lab {

// A command line the lab cannot use. The lab prints it with the command's usage and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The values a number on the command line may take. Numbers outside are refused with the range
// in the message, so nothing downstream ever sees a frame rate or a time it cannot handle.
struct NumberRange {
    double least;
    double most;
    bool whole = false;        // only whole numbers
    bool leastAllowed = true;  // false: the number must lie above `least`

    // "whole numbers from 10 to 1000", "numbers above 0 and at most 3600".
    std::string Describe() const;
};

// The longest stretch of game time a lab command renders or plays, in seconds: a longer one
// is almost surely a typo, and an hour of audio already takes most of a gigabyte.
constexpr double kLongestRunSeconds = 3600.0;

// One long option a command accepts: `--name value`, or `--name` alone for a flag.
struct OptionSpec {
    std::string_view name;  // without the dashes
    bool takesValue;
};

// The options of one command, parsed against the specs it accepts. Every problem is a
// UsageError that names the option: an unknown option, one given twice, a missing value, a
// stray argument, a value that is not a number.
class LabOptions {
public:
    LabOptions(std::span<const std::string> args, std::span<const OptionSpec> specs);

    bool Has(std::string_view name) const;
    // The value of a required option.
    const std::string& Value(std::string_view name) const;
    std::optional<std::string> Optional(std::string_view name) const;
    // A number in the range; a UsageError names the option and the range otherwise.
    double Number(std::string_view name, const NumberRange& range) const;
    std::optional<double> OptionalNumber(std::string_view name, const NumberRange& range) const;

    // Reads a whole string as a number in the range; `what` names it in the error.
    static double ParseNumber(std::string_view what, std::string_view text,
                              const NumberRange& range);

    // The text as a terminal may show it: control characters escaped ("\x1b", "\n").
    static std::string Shown(std::string_view text);

private:
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace Brindlewood::Tessellon::Lab

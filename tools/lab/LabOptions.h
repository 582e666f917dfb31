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
    // A finite number.
    double Number(std::string_view name) const;
    std::optional<double> OptionalNumber(std::string_view name) const;

    // Reads a whole string as a finite number; `what` names it in the error.
    static double ParseNumber(std::string_view what, std::string_view text);

private:
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace Brindlewood::Tessellon::Lab

#include "tools/lab/LabOptions.h"

#include <charconv>
#include <cmath>

namespace Brindlewood::Tessellon::Lab {

LabOptions::LabOptions(std::span<const std::string> args, std::span<const OptionSpec> specs) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            throw UsageError("unexpected argument \"" + arg + "\"");
        }
        const std::string name = arg.substr(2);
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : specs) {
            if (s.name == name) {
                spec = &s;
            }
        }
        if (spec == nullptr) {
            throw UsageError("unknown option " + arg);
        }
        if (_values.contains(name)) {
            throw UsageError(arg + " is given twice");
        }
        std::string value;
        if (spec->takesValue) {
            if (i + 1 >= args.size() || args[i + 1].starts_with("--")) {
                throw UsageError(arg + " needs a value");
            }
            value = args[++i];
        }
        _values.emplace(name, std::move(value));
    }
}

bool LabOptions::Has(std::string_view name) const {
    return _values.contains(name);
}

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

double LabOptions::Number(std::string_view name) const {
    return ParseNumber("--" + std::string(name), Value(name));
}

std::optional<double> LabOptions::OptionalNumber(std::string_view name) const {
    if (!Has(name)) {
        return std::nullopt;
    }
    return Number(name);
}

double LabOptions::ParseNumber(std::string_view what, std::string_view text) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        throw UsageError(std::string(what) + ": \"" + std::string(text) + "\" is not a number");
    }
    return value;
}

}  // namespace Brindlewood::Tessellon::Lab

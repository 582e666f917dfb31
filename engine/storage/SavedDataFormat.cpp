/*
 * Turns the saved values into JSON text and back. Writing sorts each value into one of three
 * sections: ints, strings, and hex for what has a key or string that is not valid UTF-8. Reading
 * checks the file as a whole (syntax, format name, version), then reads the sections in that same
 * order into one map. Two kinds of error keep damage apart: SavedDataFormatError gives up on the
 * file, while BadEntry is caught inside ReadSection and costs a single entry, which is listed as
 * dropped.
 */
#include "engine/storage/SavedDataFormat.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Brindlewood::Engine {

namespace {

using nlohmann::json;

constexpr std::string_view kFormatName = "Tessellon saved data";
constexpr int kVersion = 1;

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The bytes are taken as unsigned so that 0xc3 indexes the table with 12 and 3, giving "c3"; a
    // signed char could give a negative index.
    for (unsigned char c : bytes) {
        hex.push_back(kDigits[c >> 4]);
        hex.push_back(kDigits[c & 0x0f]);
    }
    return hex;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    // Capitals are accepted although ToHex writes lower case, so "4a" and "4A" name the same key;
    // ReadSection treats the second as a duplicate.
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// One entry that cannot be kept; the parser drops it and goes on with the next.
struct BadEntry {
    // Worded to follow the section name in the dropped list. The type does not derive from
    // std::exception, so the handler in ParseSavedData would not catch one that got past
    // ReadSection.
    std::string reason;
};

std::string FromHex(std::string_view hex, std::string_view what) {
    if (hex.size() % 2 != 0) {
        throw BadEntry{fmt::format("its {} is not hex: odd length", what)};
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = HexDigit(hex[i]);
        int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) {
            throw BadEntry{fmt::format("its {} is not hex: bad digit at {}", what, i)};
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

int32_t ToInt32(const json& value) {
    if (!value.is_number_integer()) {
        throw BadEntry{fmt::format("it holds {} instead of an integer", value.type_name())};
    }
    // The reader stores a number without a minus sign as unsigned, so it is compared as uint64_t:
    // 18446744073709551615 read as int64_t would become -1 and pass. At the edges, 2147483648 is
    // refused and -2147483648 is kept.
    bool fits =
        value.is_number_unsigned()
            ? value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
            : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                  value.get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) {
        throw BadEntry{fmt::format("it holds {}, outside the 32-bit range", value.dump())};
    }
    return static_cast<int32_t>(value.get<int64_t>());
}

std::string ToString(const json& value) {
    if (!value.is_string()) {
        throw BadEntry{fmt::format("it holds {} instead of a string", value.type_name())};
    }
    return value.get<std::string>();
}

// A section must be present even when it has no entries. The result refers into root, so root must
// outlive its use.
const json& Section(const json& root, const char* name) {
    auto it = root.find(name);
    if (it == root.end()) {
        throw SavedDataFormatError(fmt::format("the \"{}\" section is missing", name));
    }
    if (!it->is_object()) {
        throw SavedDataFormatError(
            fmt::format("the \"{}\" section is {} instead of an object", name, it->type_name()));
    }
    return *it;
}

// Reads every entry of one section; `read` gives the key and value or throws BadEntry.
template <typename Read>
void ReadSection(const json& root, const char* name, ParsedSavedData& parsed, Read read) {
    for (const auto& [shownKey, value] : Section(root, name).items()) {
        try {
            auto [key, saved] = read(shownKey, value);
            // emplace leaves a value already in the map alone, so a key found in two sections
            // keeps the one read first. The key may have been moved from by then; the handler
            // names the entry by shownKey instead.
            if (!parsed.values.emplace(std::move(key), std::move(saved)).second) {
                throw BadEntry{"the key is saved twice; the first one is kept"};
            }
        } catch (const BadEntry& bad) {
            parsed.dropped.push_back({shownKey, fmt::format("in \"{}\": {}", name, bad.reason)});
        }
    }
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length;
        uint32_t codePoint;
        // 0xc0 and 0xc1 are left out because they could only start overlong forms, so the overlong
        // test below needs no two-byte case.
        if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
            codePoint = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            codePoint = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            codePoint = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) {
            return false;
        }
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: e2 82 ac goes from 0x2 to 0x82 to 0x20ac.
            codePoint = (codePoint << 6) | (next & 0x3f);
        }
        bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
        bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
        if (overlong || surrogate || codePoint > 0x10ffff) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string FormatSavedData(const SavedValues& values) {
    json ints = json::object();
    json strings = json::object();
    json hex = json::object();
    for (const auto& [key, value] : values) {
        bool keyIsText = IsValidUtf8(key);
        if (const int32_t* number = std::get_if<int32_t>(&value)) {
            if (keyIsText) {
                ints[key] = *number;
            } else {
                hex[ToHex(key)] = *number;
            }
        } else {
            const std::string& text = std::get<std::string>(value);
            // dump() throws on a string that is not valid UTF-8, so both key and text must pass
            // before they are stored as they are.
            if (keyIsText && IsValidUtf8(text)) {
                strings[key] = text;
            } else {
                // The key becomes hex even when only the string is bad, because the reader decodes
                // each key of this section. There a JSON string means hex bytes and a number means
                // an int.
                hex[ToHex(key)] = ToHex(text);
            }
        }
    }
    json root = json::object();
    root["format"] = kFormatName;
    root["version"] = kVersion;
    root["ints"] = std::move(ints);
    root["strings"] = std::move(strings);
    root["hex"] = std::move(hex);
    // This json type keeps object keys sorted, so equal values give identical text.
    return root.dump(2) + "\n";
}

namespace {

ParsedSavedData ParseOrThrow(std::string_view text) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& error) {
        // Syntax, and numbers too large for the reader ("1e400"): the library's text names the
        // byte offset and what it did not expect.
        std::string what = error.what();
        // The library starts its message with a bracketed identifier; only the text after it is
        // kept, or the whole message when there is none.
        auto at = what.find("] ");
        throw SavedDataFormatError(at == std::string::npos ? what : what.substr(at + 2));
    }
    if (!root.is_object()) {
        throw SavedDataFormatError(
            fmt::format("the file holds {} instead of an object", root.type_name()));
    }
    auto format = root.find("format");
    if (format == root.end() || !format->is_string() || *format != kFormatName) {
        throw SavedDataFormatError(
            fmt::format("it is not in the \"{}\" format", std::string(kFormatName)));
    }
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer()) {
        throw SavedDataFormatError("its version number is missing");
    }
    if (*version != kVersion) {
        throw SavedDataFormatError(fmt::format("it has version {}; this game reads version {}",
                                               version->dump(), kVersion));
    }

    ParsedSavedData parsed;
    ReadSection(root, "ints", parsed, [](const std::string& key, const json& value) {
        return std::pair<std::string, SavedValue>(key, ToInt32(value));
    });
    ReadSection(root, "strings", parsed, [](const std::string& key, const json& value) {
        return std::pair<std::string, SavedValue>(key, ToString(value));
    });
    ReadSection(root, "hex", parsed, [](const std::string& hexKey, const json& value) {
        std::string key = FromHex(hexKey, "key");
        if (value.is_string()) {
            return std::pair<std::string, SavedValue>(std::move(key),
                                                      FromHex(value.get<std::string>(), "value"));
        }
        return std::pair<std::string, SavedValue>(std::move(key), ToInt32(value));
    });
    return parsed;
}

}  // namespace

ParsedSavedData ParseSavedData(std::string_view text) {
    try {
        return ParseOrThrow(text);
    } catch (const SavedDataFormatError&) {
        // Passed on unchanged: it is a std::exception too, so this handler has to come before the
        // general one.
        throw;
    } catch (const std::exception& error) {
        // Whatever the reader throws is still this file's format problem.
        throw SavedDataFormatError(error.what());
    }
}

}  // namespace Brindlewood::Engine

// Saved-data files as anyone may leave them: the parser either reads them (keeping the good
// entries, listing the bad) or throws its own format error. Anything else is a finding, and so
// is a file it reads whose kept values do not come back the same after saving.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/storage/SavedDataFormat.h"

using namespace Brindlewood::Engine;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParsedSavedData parsed;
    try {
        parsed = ParseSavedData(text);
    } catch (const SavedDataFormatError&) {
        return 0;
    }
    const ParsedSavedData again = ParseSavedData(FormatSavedData(parsed.values));
    if (again.values != parsed.values || !again.dropped.empty()) {
        std::abort();
    }
    return 0;
}

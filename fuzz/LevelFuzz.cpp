// Level files and manifests as anyone may write them: a level either loads or is refused with
// a parse error naming its line. A level that loads holds only positions the game can count,
// and its beat times compute to finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "game/shared/LevelUtils.h"
#include "game/time/BeatUtils.h"

using namespace Brindlewood::Tessellon;

namespace {

bool Fits(int64_t v) {
    return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

int64_t Sixteenths(const BeatTime& t) {
    return 16 * (static_cast<int64_t>(t.Bar()) - 1) + 4 * (static_cast<int64_t>(t.Count()) - 1) +
           t.Sixteenth();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    LevelUtils::ReadManifest(text);
    Level level;
    try {
        level = LevelUtils::CreateLevel("fuzz", text);
    } catch (const LevelParseError& e) {
        if (e.line() < 1) {
            std::abort();  // every refusal names its line
        }
        return 0;
    }
    if (!Fits(16 * static_cast<int64_t>(level.NBars()) + 1)) {
        std::abort();
    }
    const BeatTime end(level.NBars() + 1, 1, 1);
    for (const Target& target : level.Targets()) {
        if (!Fits(Sixteenths(target.Time())) ||
            BeatUtils::GetTotalSixteenths(target.Time()) != Sixteenths(target.Time()) ||
            !std::isfinite(BeatUtils::GetTargetTime(target, 0.0f, 120)) ||
            !std::isfinite(BeatUtils::GetDeltaTime(target.Time(), end, 120))) {
            std::abort();
        }
    }
    return 0;
}

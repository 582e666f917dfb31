#pragma once

#include <filesystem>
#include <iosfwd>

namespace Brindlewood::Tessellon::Lab {

// Reads the level manifest and every level it names under `resourceRoot` with the game's own
// parser. Prints one line per problem, "FILE:LINE: message", warnings as
// "FILE:LINE: warning: message" (targets outside the 3 × 3 grid, counts or sixteenths outside
// 1-4, bars beyond the level's length), then "ok: N levels" when nothing failed to load.
// Returns 0 when every level loads, 1 otherwise.
int CheckLevels(const std::filesystem::path& resourceRoot, std::ostream& out);

}  // namespace Brindlewood::Tessellon::Lab

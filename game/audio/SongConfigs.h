#pragma once

#include <string_view>

#include "game/scene/Configs.h"

namespace Brindlewood::Tessellon {

// The first song of the designers' list whose name is exactly `name`, or nullptr.
const SongConfig* TryGetSongConfig(const SongsConfigComponent& config, std::string_view name);

}  // namespace Brindlewood::Tessellon

#pragma once

#include <string_view>

#include "game/config/Configs.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Tessellon {

// The first song of the designers' list whose name is exactly `name`, or nullptr.
const SongConfig* TryGetSongConfig(const SongsConfig& config, std::string_view name);

// The song of CurrentSong; when there is none, logs "SongConfig not found: <name>" and
// returns nullptr.
const SongConfig* FindCurrentSongConfig(GameContext& game);

// The song's note sample called `name`, or its first note when none is (nullptr: no notes).
const Engine::AudioClip* FindNote(const SongConfig& song, std::string_view name);

}  // namespace Brindlewood::Tessellon

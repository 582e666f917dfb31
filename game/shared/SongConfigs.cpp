/*
 * Finds songs and note samples by exact name with linear scans. A song result points into the
 * config's own list, so it holds only while that list is unchanged.
 */
#include "game/shared/SongConfigs.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Brindlewood::Tessellon {

const SongConfig* TryGetSongConfig(const SongsConfig& config, std::string_view name) {
    for (const SongConfig& song : config.songs) {
        if (song.name == name) {
            return &song;
        }
    }
    return nullptr;
}

const SongConfig* FindCurrentSongConfig(GameContext& game) {
    const std::string& name = game.currentSong().name;
    const SongConfig* song = TryGetSongConfig(*game.songsConfig().value, name);
    // Logged here, so callers need only test for nullptr.
    if (song == nullptr) {
        Engine::Log::Error("SongConfig not found: " + name);
    }
    return song;
}

const Engine::AudioClip* FindNote(const SongConfig& song, std::string_view name) {
    // Empty slots are passed over when matching.
    for (const Engine::AudioClip* clip : song.notes) {
        if (clip != nullptr && clip->name() == name) {
            return clip;
        }
    }
    return song.notes.empty() ? nullptr : song.notes.front();
}

}  // namespace Brindlewood::Tessellon

/*
 * Finds a song by scanning the list in order; the result points into config.songs, so it is valid
 * only while that vector is unchanged.
 */
#include "game/audio/SongConfigs.h"

namespace Brindlewood::Tessellon {

const SongConfig* TryGetSongConfig(const SongsConfigComponent& config, std::string_view name) {
    for (const SongConfig& song : config.songs) {
        if (song.name == name) {
            return &song;
        }
    }
    return nullptr;
}

}  // namespace Brindlewood::Tessellon

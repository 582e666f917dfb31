/*
 * Loads the manifest, then each level text it lists, and parses them into a local lookup and name
 * list that reach the game context in one final call, so a throw midway leaves LoadedLevels
 * untouched.
 */
#include "game/level/InitLevelsSystem.h"

#include <unordered_map>

#include "engine/resources/Resources.h"
#include "game/shared/LevelUtils.h"

namespace Brindlewood::Tessellon {

void InitLevelsSystem::Initialize() {
    const Engine::Resources& resources = _resources;
    std::string manifest;
    try {
        manifest = resources.LoadText(ManifestPath);
    } catch (const Engine::ResourceError& e) {
        throw LevelLoadError(std::string(ManifestPath) + ": " + e.what());
    }
    std::vector<LevelUtils::ManifestEntry> entries = LevelUtils::ReadManifest(manifest);
    // LoadLevelSystem picks an index from the names and needs a count of at least 1, so an empty
    // manifest is refused here.
    if (entries.empty()) {
        throw LevelLoadError(std::string(ManifestPath) + ":1: the manifest names no level");
    }

    std::unordered_map<std::string, Level> lookup;
    lookup.reserve(entries.size());
    std::vector<std::string> names;
    names.reserve(entries.size());
    for (const auto& entry : entries) {
        std::string where = std::string(ManifestPath) + ":" + std::to_string(entry.line) + ": ";
        if (entry.name.empty()) {
            throw LevelLoadError(where + "an empty line names no level");
        }
        std::string path = LevelFolder + entry.name;
        std::string text;
        try {
            text = resources.LoadText(path);
        } catch (const Engine::ResourceError& e) {
            throw LevelLoadError(where + "level \"" + entry.name + "\": " + e.what());
        }
        try {
            // A name listed twice is parsed twice and keeps one lookup entry, while names holds
            // both positions: A, B, A gives three playable entries over two levels.
            lookup.insert_or_assign(entry.name, LevelUtils::CreateLevel(entry.name, text));
        } catch (const LevelParseError& e) {
            throw LevelLoadError(path + ":" + std::to_string(e.line()) + ": " + e.what());
        }
        names.push_back(entry.name);
    }
    _game.SetLoadedLevels(std::move(lookup), std::move(names));
}

}  // namespace Brindlewood::Tessellon

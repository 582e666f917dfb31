/*
 * Loads the manifest, then each distinct level it names, and writes what is wrong to the given
 * stream. Anything that keeps a level from loading counts as a failure and the check goes on with
 * the next entry, so one run reports problems across all levels. An unreadable or empty manifest
 * ends the check at once. Targets with odd positions or times produce warnings, which leave the
 * result unchanged.
 */
#include "tools/lab/LevelCheck.h"

#include <ostream>
#include <set>
#include <string>

#include "engine/resources/Resources.h"
#include "game/level/InitLevelsSystem.h"
#include "game/shared/LevelUtils.h"
#include "tools/lab/LabOptions.h"

namespace Brindlewood::Tessellon::Lab {
namespace {

// The grid is always 3 × 3, whatever a level file's header says.
constexpr int kGridSize = 3;

void WarnAboutTargets(const std::string& path, const Level& level, std::ostream& out) {
    for (size_t i = 0; i < level.Targets().size(); ++i) {
        const Target& t = level.Targets()[i];
        const std::string where =
            LabOptions::Shown(path) + ":" + std::to_string(i + 2) + ": warning: ";
        if (t.X() < 0 || t.X() >= kGridSize || t.Y() < 0 || t.Y() >= kGridSize) {
            out << where << "cell x=" << t.X() << ", y=" << t.Y()
                << " is outside the 3 x 3 grid; the target never reaches a tile\n";
        }
        if (t.Time().Count() < 1 || t.Time().Count() > 4) {
            out << where << "count " << t.Time().Count() << " is outside 1-4\n";
        }
        if (t.Time().Sixteenth() < 1 || t.Time().Sixteenth() > 4) {
            out << where << "sixteenth " << t.Time().Sixteenth() << " is outside 1-4\n";
        }
        if (t.Time().Bar() > level.NBars()) {
            out << where << "bar " << t.Time().Bar() << " is beyond the level's " << level.NBars()
                << " bars\n";
        }
    }
}

}  // namespace

int CheckLevels(const std::filesystem::path& resourceRoot, std::ostream& out) {
    const Engine::Resources resources(resourceRoot);
    const std::string manifestPath = InitLevelsSystem::ManifestPath;
    std::string manifest;
    try {
        manifest = resources.LoadText(manifestPath);
    } catch (const std::exception& e) {
        out << manifestPath << ":1: " << LabOptions::Shown(e.what()) << "\n";
        return 1;
    }
    const auto entries = LevelUtils::ReadManifest(manifest);
    if (entries.empty()) {
        out << manifestPath << ":1: the manifest names no level\n";
        return 1;
    }

    int failures = 0;
    std::set<std::string> checked;
    for (const auto& entry : entries) {
        const std::string where = manifestPath + ":" + std::to_string(entry.line) + ": ";
        if (entry.name.empty()) {
            out << where << "an empty line names no level\n";
            ++failures;
            continue;
        }
        // A repeated name is skipped even if its first check failed, so a broken level counts as
        // one failure.
        if (!checked.insert(entry.name).second) {
            continue;  // a level played twice is checked once
        }
        const std::string path = InitLevelsSystem::LevelFolder + entry.name;
        std::string text;
        try {
            text = resources.LoadText(path);
        } catch (const std::exception& e) {
            out << where << "level \"" << LabOptions::Shown(entry.name)
                << "\": " << LabOptions::Shown(e.what()) << "\n";
            ++failures;
            continue;
        }
        // The level is parsed before any target is looked at, so one that fails to parse gets its
        // error line and no warnings. Exceptions of other types leave CheckLevels.
        try {
            WarnAboutTargets(path, LevelUtils::CreateLevel(entry.name, text), out);
        } catch (const LevelParseError& e) {
            out << LabOptions::Shown(path) << ":" << e.line() << ": " << LabOptions::Shown(e.what())
                << "\n";
            ++failures;
        }
    }
    if (failures > 0) {
        return 1;
    }
    // Counts manifest entries, repeats included: A, B, A prints 3 although two files were read.
    out << "ok: " << entries.size() << " levels\n";
    return 0;
}

}  // namespace Brindlewood::Tessellon::Lab

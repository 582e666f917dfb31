// The targets' notes over the song's chords. A level may start on any bar of the loop, so every
// level is heard over every chord.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "game/shared/LevelUtils.h"
#include "game/types/Target.h"
#include "tools/synth/Dsp.h"
#include "tools/synth/Harmony.h"

using namespace Brindlewood;
using Tessellon::Level;
using Tessellon::LevelUtils;

namespace {

std::string Text(const std::string& relative) {
    std::ifstream in(std::string(TESSELLON_TEST_ASSETS_DIR) + "/" + relative, std::ios::binary);
    EXPECT_TRUE(in) << relative;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<Level> ManifestLevels() {
    std::vector<Level> levels;
    for (const auto& entry : LevelUtils::ReadManifest(Text("level_manifest"))) {
        levels.push_back(LevelUtils::CreateLevel(entry.name, Text("LevelFiles/" + entry.name)));
    }
    return levels;
}

// Pitch classes sounding in a bar: the pad's chord and the bass's root and fifth.
std::set<int> Sounding(const Synth::Chord& chord) {
    std::set<int> classes = {chord.bass % 12, (chord.bass + 7) % 12};
    for (int i = 0; i < chord.size; ++i) {
        classes.insert(chord.pad[static_cast<size_t>(i)] % 12);
    }
    return classes;
}

}  // namespace

TEST(Harmony, EveryLevelsNotesSoundWithoutASemitoneClashOnWhicheverBarItStarts) {
    const std::vector<Level> levels = ManifestLevels();
    ASSERT_FALSE(levels.empty());
    for (const Level& level : levels) {
        int notes = 0;
        int onChord = 0;
        for (int start = 0; start < static_cast<int>(Synth::kProgression.size()); ++start) {
            for (const auto& target : level.Targets()) {
                if (target.NoteName() == Tessellon::Target::DefaultNoteName) {
                    continue;  // the tom has no pitch
                }
                const int bar = (start + target.Time().Bar() - 1) % 4;
                const std::set<int> chord = Sounding(Synth::kProgression[static_cast<size_t>(bar)]);
                const int note = Synth::Midi(target.NoteName()) % 12;
                for (int tone : chord) {
                    const int apart = (note - tone + 12) % 12;
                    EXPECT_TRUE(apart != 1 && apart != 11)
                        << level.Name() << ": " << target.ToString() << " " << target.NoteName()
                        << " a semitone from the chord of bar " << bar + 1 << " of the loop";
                }
                ++notes;
                onChord += chord.count(note) ? 1 : 0;
            }
        }
        // Most of the melody lands on the chord itself, not only beside it.
        if (notes > 0) {
            EXPECT_GE(static_cast<double>(onChord) / notes, 0.6) << level.Name();
        }
    }
}

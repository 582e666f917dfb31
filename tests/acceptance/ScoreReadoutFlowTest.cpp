// What the player reads while playing fast levels through the headless game: the streak label
// keeps up with the streak, labels never pile up on each other, and one score is on screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/entities/Contexts.h"
#include "tools/lab/Autoplay.h"

namespace {

using namespace Brindlewood;
using namespace Brindlewood::Tessellon;
using Tessellon::Lab::Autoplay;
using Tessellon::Lab::AutoplayOptions;

// Picks the slot's direct children whose text is not empty, in child order; whether a child is
// active or faded plays no part. Every child must carry a Label, since its text is read straight
// away.
std::vector<Engine::Label*> Showing(Engine::SceneObject& slot) {
    std::vector<Engine::Label*> labels;
    for (Engine::SceneObject* child : slot.children()) {
        Engine::Label* label = child->GetBehaviour<Engine::Label>();
        if (!label->text().empty()) {
            labels.push_back(label);
        }
    }
    return labels;
}

// Strict on both axes: with widths of 10, labels at x 0 and x 9 share one unit and pass, while at
// x 0 and x 8 they share two and count as overlapping if their heights do too.
bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
    // A pixel of slack: labels set edge to edge touch, they do not cover each other.
    return a.x + 1.0f < b.x + b.width && b.x + 1.0f < a.x + a.width && a.y + 1.0f < b.y + b.height &&
           b.y + 1.0f < a.y + a.height;
}

std::string StreakText(int streak) {
    return streak < 2 ? "PERFECT!" : "PERFECT x" + std::to_string(streak) + "!";
}

struct QuickLevel {
    int number;
    const char* name;
};

class QuickLevels : public ::testing::TestWithParam<QuickLevel> {};

TEST_P(QuickLevels, TheNewestStreakLabelIsTheStreakAndLabelsNeverCoverEachOther) {
    AutoplayOptions options;
    options.level = GetParam().number;
    Autoplay run(options);
    // The objects below are dereferenced as soon as they are found, so all four must be in the
    // scene by the end of this first step.
    run.Step();
    Engine::Scene& scene = run.game().scene();
    Engine::SceneObject& streakSlot = *scene.Find("Canvas/Perfect Streak Labels");
    Engine::SceneObject& pointsSlot = *scene.Find("Canvas/Points Labels");
    Engine::SceneObject& scoreboard = *scene.Find("Canvas/Scoreboard");
    Engine::SceneObject& panelScore = *scene.Find("Canvas/Score Panel/Score");
    GameContext& game = run.game().contexts().game;

    int lastStreak = 0;
    int streakTaps = 0;
    while (run.Step()) {
        EXPECT_NE(scoreboard.activeInHierarchy(), panelScore.activeInHierarchy())
            << "one score on screen at " << run.game().time();
        for (Engine::SceneObject* slot : {&streakSlot, &pointsSlot}) {
            const std::vector<Engine::Label*> labels = Showing(*slot);
            for (size_t i = 0; i < labels.size(); ++i) {
                for (size_t j = i + 1; j < labels.size(); ++j) {
                    EXPECT_FALSE(Overlap(labels[i]->canvasRect(), labels[j]->canvasRect()))
                        << slot->name() << ": \"" << labels[i]->text() << "\" and \""
                        << labels[j]->text() << "\" at " << run.game().time();
                }
            }
        }
        // No streak reads as 0, which is also stored in lastStreak, so a streak that starts over
        // is seen as new: 1, 2, 0, 1 on successive frames counts three taps.
        const int streak = game.hasPerfectTapStreak() ? game.perfectTapStreak().value : 0;
        if (streak > 0 && streak != lastStreak) {
            ++streakTaps;
            // The label fired this frame is the one at full strength.
            bool shown = false;
            // Text and strength must match on the same label, so a fading one left from an earlier
            // streak of the same length does not pass.
            for (Engine::Label* label : Showing(streakSlot)) {
                shown = shown || (label->text() == StreakText(streak) && label->alpha() > 0.95f);
            }
            EXPECT_TRUE(shown) << StreakText(streak) << " at " << run.game().time();
        }
        lastStreak = streak;
    }
    // Without this a run with no perfect taps would pass, as the label check above would never be
    // reached.
    EXPECT_GT(streakTaps, 10) << "the level was played through";
}

// GoogleTest needs each name to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AtASixteenthATap, QuickLevels,
                         ::testing::Values(QuickLevel{8, "double_time"}, QuickLevel{11, "quick_runs"},
                                           QuickLevel{12, "storm"}, QuickLevel{13, "finale"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

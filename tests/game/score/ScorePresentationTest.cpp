/*
 * Drives the score display through component changes on the game context and reads back what the
 * scene shows: point and streak labels, the flash, the counting scoreboard and the score panel.
 * The first fixture builds the panel and a chain of systems; its tests replace components, run a
 * frame, then inspect texts, alphas and active flags by object path. A second, smaller fixture
 * holds a bare scoreboard view, so digits and counting can be checked with a scroll time and
 * refresh rate chosen in the test. Component changes need a frame to reach the screen, while a
 * DisplayScore call on the view shows at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/Fixture.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/core/Time.h"
#include "engine/ecs/EntityLink.h"
#include "engine/ecs/Feature.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"
#include "game/entities/EventSystems.h"
#include "game/scene/ScorePanel.h"
#include "game/score/HideScoreboardSystem.h"
#include "game/score/PerfectTapEffectView.h"
#include "game/score/PointsLabelView.h"
#include "game/score/PointsLabelViewController.h"
#include "game/score/RenderPerfectTapSystem.h"
#include "game/score/RenderTapScoreSystem.h"
#include "game/score/ScoreboardView.h"
#include "game/score/ScoresView.h"
#include "game/score/ShowScoreboardSystem.h"
#include "game/score/UpdateScoreboardViewSystem.h"

using namespace TestSupport;

namespace {

constexpr Engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
// The alpha of 0.5 lets the flash test tell the tile colour's alpha from the flash image's own.
constexpr Engine::Color kTeal{0.2f, 0.8f, 0.75f, 0.5f};
constexpr float kFrame = 1.0f / 60.0f;

// The shipped score panel on a canvas with the presentation systems, run as the pipeline runs
// them: show and hide, the labels and the flash, the scoreboard's count, then the listeners.
class ScorePresentation : public GameFixture, public ::testing::Test {
protected:
    // Builds the panel before the systems, and sets streak and score to 0 before Initialize, so
    // the systems start with both values present. The tile is a bare entity: it has no fill colour
    // until Tap gives it one, and one test relies on that.
    ScorePresentation() {
        scene.Load([&] {
            Engine::SceneObject& camera = scene.CreateObject("Main Camera");
            camera.AddBehaviour<Engine::Camera>().SetOrthographicSize(9.6f);
            canvas = &scene.CreateObject("Canvas");
            canvas->AddBehaviour<Engine::Canvas>();
            BuildScorePanel(*canvas, contexts);
        });
        game.ReplacePerfectTapStreak(0);
        game.ReplaceScore(0);
        systems.Add<ShowScoreboardSystem>(contexts);
        systems.Add<HideScoreboardSystem>(contexts);
        systems.Add<RenderTapScoreSystem>(contexts);
        systems.Add<RenderPerfectTapSystem>(contexts);
        systems.Add<UpdateScoreboardViewSystem>(contexts);
        systems.Add<GameEventSystems>(contexts);
        // Signals are cleared after the systems have executed, so one created before a frame can
        // be seen by each system in that frame and is gone in the next. Clearing them first would
        // lose them unseen.
        loop.SetGameStep([this] {
            systems.Execute();
            contexts.signal.Reset();
        });
        systems.Initialize();
        tile = game.CreateEntity();
    }

    // The path must name an existing child of the canvas, because the result is dereferenced
    // without a check; LabelAt also needs a Label on that object.
    Engine::SceneObject& Object(const char* path) { return *canvas->FindChild(path); }
    Engine::Label& LabelAt(const char* path) { return *Object(path).GetBehaviour<Engine::Label>(); }
    void Frame(float delta = kFrame) { loop.RunFrame(delta); }
    void RunFor(float seconds) {
        // Runs whole frames, about 60 for one second, and can overshoot the requested time by part
        // of a frame.
        for (float t = 0.0f; t < seconds; t += kFrame) {
            Frame();
        }
    }
    // A scored tap on the tile, judged this frame.
    void Tap(int score, int streak, Engine::Color color) {
        // Streak and colour go in before the score, so all three are in place when the frame runs.
        // The score is removed afterwards, so later frames run without it and the next Tap adds it
        // afresh.
        game.ReplacePerfectTapStreak(streak);
        tile->ReplaceTileFillColor(color);
        tile->ReplaceTapScore(score);
        Frame();
        tile->RemoveTapScore();
    }
    // The texts of a label slot that are showing.
    std::vector<std::string> Showing(const char* slot) {
        std::vector<std::string> texts;
        // An empty text marks a free label. The rest are returned in child order, so a comparison
        // with a list also checks which label of the slot was used first.
        for (Engine::SceneObject* child : Object(slot).children()) {
            const std::string& text = child->GetBehaviour<Engine::Label>()->text();
            if (!text.empty()) {
                texts.push_back(text);
            }
        }
        return texts;
    }
    Engine::UIImage& Flash() {
        return *Object("Perfect Tap Flash").GetBehaviour<Engine::UIImage>();
    }

    // The scene is built from the services and the loop from the scene, so this order has to stay:
    // members are initialised as declared and destroyed in reverse.
    Engine::HeadlessServices services;

    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    Engine::SceneObject* canvas = nullptr;
    Engine::Feature systems;
    GameEntity* tile = nullptr;
};

}  // namespace

// With a streak of 0 a tap yields a points label but no streak label. The same label object is
// followed through its fade and then through a second tap, which shows that it is reused.
TEST_F(ScorePresentation, APointsLabelInTheTilesColourDriftsAndFadesOut) {
    Tap(30, 0, kRed);
    ASSERT_EQ(Showing("Points Labels"), std::vector<std::string>{"+30"});
    EXPECT_TRUE(Showing("Perfect Streak Labels").empty()) << "no streak running";
    Engine::Label& label = LabelAt("Points Labels/Text 0");
    EXPECT_EQ(label.color(), kRed);
    // Read after the frame inside Tap, the same moment at which the second tap's position is read
    // below, so the two can be compared within a small tolerance.
    const float startY = label.object().localPosition().y;

    float alpha = label.alpha();
    // The alpha has to drop on each frame, not just over the whole fade. Ten frames are about 0.17
    // s, so the label is still on its way out when the loop ends.
    for (int i = 0; i < 10; ++i) {
        Frame();
        EXPECT_LT(label.alpha(), alpha);
        alpha = label.alpha();
    }
    // Here y grows downwards, so a label that rises ends with a smaller y.
    EXPECT_LT(label.object().localPosition().y, startY) << "drifts up the screen";
    RunFor(1.0f);
    EXPECT_TRUE(Showing("Points Labels").empty());

    // Fired again, it starts from its resting place.
    Tap(30, 0, kRed);
    EXPECT_NEAR(label.object().localPosition().y, startY, 1.5f);
}

TEST_F(ScorePresentation, PerfectTapsShowTheStreakInWhiteAndFlashInTheTilesColour) {
    struct Case {
        int streak;
        const char* text;
    };
    // A streak of 1 has no multiplier in its text; from 2 on the number is written out.
    const Case cases[] = {{1, "PERFECT!"}, {2, "PERFECT x2!"}, {3, "PERFECT x3!"}};
    for (const Case& c : cases) {
        Tap(100 * c.streak, c.streak, kTeal);
        const std::vector<std::string> streak = Showing("Perfect Streak Labels");
        ASSERT_FALSE(streak.empty());
        EXPECT_NE(std::find(streak.begin(), streak.end(), c.text), streak.end()) << c.streak;
        // Both alphas are forced to 1 so that only red, green and blue are compared. The alpha is
        // checked separately: kTeal's own 0.5 would fail the test for more than 0.5.
        EXPECT_EQ(Flash().color().WithAlpha(1.0f), kTeal.WithAlpha(1.0f));
        EXPECT_GT(Flash().alpha(), 0.5f) << "the image's own alpha, not the tile colour's";
        // One second lets the labels and the flash fade before the next case, so each case starts
        // from an empty screen.
        RunFor(1.0f);
    }
    EXPECT_NEAR(Flash().alpha(), 0.0f, 1e-6f) << "faded out";

    // A good tap without a streak: points only, no flash.
    Tap(40, 0, kRed);
    EXPECT_EQ(Showing("Points Labels"), std::vector<std::string>{"+40"});
    EXPECT_TRUE(Showing("Perfect Streak Labels").empty());
    EXPECT_NEAR(Flash().alpha(), 0.0f, 1e-6f);
}

TEST_F(ScorePresentation, ATapWithoutAFillColourShowsNothingAndABusySlotDropsTheLabel) {
    // The tile has had no fill colour so far. The streak of 2 matters: with a colour present it
    // would bring up a streak label too, so both empty slots are due to the missing colour.
    game.ReplacePerfectTapStreak(2);
    tile->ReplaceTapScore(50);
    Frame();
    tile->RemoveTapScore();
    EXPECT_TRUE(Showing("Points Labels").empty());
    EXPECT_TRUE(Showing("Perfect Streak Labels").empty());

    // The shipped slot has five texts: a sixth label inside their fade is dropped.
    for (int score : {10, 20, 30, 40, 50, 60}) {
        Tap(score, 0, kRed);
    }
    EXPECT_EQ(Showing("Points Labels"),
              (std::vector<std::string>{"+10", "+20", "+30", "+40", "+50"}));
}

TEST_F(ScorePresentation, TheScoreboardShowsDuringPlayAndCountsUpToTheScore) {
    Engine::SceneObject& board = Object("Scoreboard");
    Frame();
    EXPECT_FALSE(board.activeSelf()) << "hidden from the start";
    // This signal brings the board up; without it the board stays inactive however many frames
    // run.
    contexts.signal.CreateEntity()->isLevelLoaded(true);
    Frame();
    EXPECT_TRUE(board.activeSelf());
    EXPECT_EQ(LabelAt("Scoreboard/Digit 0").text(), "0");

    game.ReplaceScore(300);
    ScoreboardView& view = *board.GetBehaviour<ScoreboardView>();
    std::vector<int> shown;
    // The limit of 40 frames ends the loop even if the count never arrives. At 30 frames a second,
    // the 16 frames allowed below come to 0.53 s.
    for (int i = 0; i < 40 && view.currentScore() < 300; ++i) {
        Frame(1.0f / 30.0f);
        shown.push_back(view.currentScore());
    }
    EXPECT_EQ(view.currentScore(), 300);
    EXPECT_LE(shown.size(), 16u) << "caught up within about half a second";
    // Digit 0 holds the units, so 300 puts "3" in digit 2 and leaves digit 3 blank.
    EXPECT_EQ(LabelAt("Scoreboard/Digit 2").text(), "3");
    EXPECT_EQ(LabelAt("Scoreboard/Digit 3").text(), "") << "no leading zeros";

    // A reset shows 0 at once; a game over hides the board.
    game.ReplaceScore(0);
    Frame();
    EXPECT_EQ(view.currentScore(), 0);
    EXPECT_EQ(LabelAt("Scoreboard/Digit 2").text(), "");
    EXPECT_EQ(LabelAt("Scoreboard/Digit 0").text(), "0");
    game.ReplaceGameOver(BeatTime(2, 1, 1));
    Frame();
    EXPECT_FALSE(board.activeSelf());
}

// The board and the panel's figure take turns: exactly one of them is active between levels,
// during play and after game over. They share a centre, so the figure does not jump when they
// swap.
TEST_F(ScorePresentation, OneScoreIsOnScreenAndItsDigitsAreCentredOnTheBoard) {
    Engine::SceneObject& board = Object("Scoreboard");
    Engine::SceneObject& panelScore = Object("Score Panel/Score");
    ScoreboardView& view = *board.GetBehaviour<ScoreboardView>();
    Frame();
    EXPECT_TRUE(panelScore.activeInHierarchy()) << "between levels the panel's figure shows";
    contexts.signal.CreateEntity()->isLevelLoaded(true);
    Frame();
    EXPECT_TRUE(board.activeInHierarchy());
    EXPECT_FALSE(panelScore.activeInHierarchy()) << "during play only the counting board";

    const float centre = board.position().x;
    const Engine::Rect panelRect = panelScore.GetBehaviour<Engine::Label>()->canvasRect();
    EXPECT_NEAR(panelRect.x + panelRect.width / 2, centre, 0.5f) << "both in one place";
    // The scores run from one digit to six, since centring has to be worked out again whenever the
    // number of visible digits changes.
    for (int score : {0, 7, 100, 12450, 999999}) {
        view.DisplayScore(score);
        // The two extremes start beyond any real position, so the first visible digit replaces
        // both. Blank labels are skipped, as their rectangles would pull the midpoint away from
        // the visible number. For a one-digit score the extent is that single label.
        float left = 1e9f;
        float right = -1e9f;
        for (Engine::SceneObject* digit : board.children()) {
            Engine::Label& label = *digit->GetBehaviour<Engine::Label>();
            if (!label.text().empty()) {
                left = std::min(left, label.canvasRect().x);
                right = std::max(right, label.canvasRect().x + label.canvasRect().width);
            }
        }
        EXPECT_NEAR((left + right) / 2, centre, 0.5f) << score;
    }

    game.ReplaceGameOver(BeatTime(2, 1, 1));
    Frame();
    EXPECT_FALSE(board.activeInHierarchy());
    EXPECT_TRUE(panelScore.activeInHierarchy());
}

TEST_F(ScorePresentation, TheScorePanelFollowsTheScoreAndMarksANewHighScore) {
    Frame();
    // The score already exceeds the high score here, yet the ordinary line stays up. The panel
    // follows the isNewHighScore flag and does not compare the two numbers itself.
    game.ReplaceScore(1250);
    game.ReplaceHighScore(900);
    Frame();
    EXPECT_EQ(LabelAt("Score Panel/Score").text(), "1250");
    EXPECT_EQ(LabelAt("Score Panel/High Score").text(), "HI_SCORE: 900");
    EXPECT_TRUE(Object("Score Panel/High Score").activeSelf());
    EXPECT_FALSE(Object("Score Panel/New High Score").activeSelf());

    game.highScoreEntity()->isNewHighScore(true);
    Frame();
    EXPECT_FALSE(Object("Score Panel/High Score").activeSelf());
    EXPECT_TRUE(Object("Score Panel/New High Score").activeSelf());
    // Clearing the flag has to swap the lines back, so the mark is not a one-way change.
    game.highScoreEntity()->isNewHighScore(false);
    Frame();
    EXPECT_TRUE(Object("Score Panel/High Score").activeSelf());
    EXPECT_FALSE(Object("Score Panel/New High Score").activeSelf());
}

TEST_F(ScorePresentation, LabelTextsAreMadeOncePerValue) {
    RenderTapScoreSystem system(contexts);
    // Compares addresses, not just contents: the second request for 30 must return the very string
    // made by the first, so repeated scores build no new text.
    const std::string* first = &system.GetScoreLabelText(30);
    EXPECT_EQ(*first, "+30");
    EXPECT_EQ(&system.GetScoreLabelText(30), first);
    EXPECT_EQ(system.GetStreakLabelText(1), "PERFECT!");
    EXPECT_EQ(system.GetStreakLabelText(12), "PERFECT x12!");
}

namespace {

// A scoreboard of four digit labels, counting 30 times a second within half a second.
class Scoreboard : public ::testing::Test {
protected:
    // Labels are added from the units upwards, so index 0 is the lowest digit. Each starts as "x",
    // which means a blank seen later was written by the view and is not merely a label's initial
    // state.
    Scoreboard() {
        scene.Load([&] {
            Engine::SceneObject& root = scene.CreateObject("Scoreboard");
            ScoreboardView::Fields fields;
            fields.scrollTime = 0.5f;
            fields.refreshRate = 30.0f;
            for (int i = 0; i < 4; ++i) {
                Engine::SceneObject& digit = scene.CreateObject("Digit", &root);
                labels.push_back(&digit.AddBehaviour<Engine::Label>());
                labels.back()->SetText("x");
                fields.digitLabels.push_back(labels.back());
            }
            view = &root.AddBehaviour<ScoreboardView>(fields, contexts);
        });
    }
    // Highest label first.
    std::vector<std::string> Digits() {
        std::vector<std::string> out;
        for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
            out.push_back((*it)->text());
        }
        return out;
    }

    // The view is built with the contexts and lives in the scene, so the contexts are declared
    // first and outlive it. The label and view pointers do not own what they point to.
    Contexts contexts;
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    std::vector<Engine::Label*> labels;
    ScoreboardView* view = nullptr;
};

}  // namespace

TEST_F(Scoreboard, ShowsEachDigitWithBlankLeadingZerosAndFreezesWhenTooWide) {
    loop.RunFrame(kFrame);  // started: shows 0
    EXPECT_EQ(Digits(), (std::vector<std::string>{"", "", "", "0"}));
    struct Case {
        int score;
        std::vector<std::string> digits;
    };
    // The order of the cases matters. 10000 needs five digits, so the board keeps the 9999 from
    // the case before; 40 then shows that a score that fits is drawn again and that the old upper
    // digits are blanked.
    const std::vector<Case> cases = {
        {705, {"", "7", "0", "5"}},
        {9999, {"9", "9", "9", "9"}},
        {10000, {"9", "9", "9", "9"}},  // wider than the board: unchanged
        {40, {"", "", "4", "0"}},
    };
    for (const Case& c : cases) {
        view->DisplayScore(c.score);
        EXPECT_EQ(Digits(), c.digits) << c.score;
    }
}

TEST_F(Scoreboard, CountsFromZeroTo300InStepsOfTwentyAndStopsThere) {
    loop.RunFrame(kFrame);
    view->SetScore(300);
    std::vector<int> steps;
    // No frame runs in this loop, so each CheckScore is one count. 0.5 s at 30 counts a second
    // gives 15 counts, and 300 / 15 = 20 points each. The last five of the 20 calls change nothing
    // and are left out of the steps.
    for (int i = 0; i < 20; ++i) {
        const int before = view->currentScore();
        view->CheckScore();
        if (view->currentScore() != before) {
            steps.push_back(view->currentScore() - before);
        }
    }
    EXPECT_EQ(steps, std::vector<int>(15, 20));
    EXPECT_EQ(Digits(), (std::vector<std::string>{"", "3", "0", "0"}));
    // A later gap counts at its own speed from rest.
    view->SetScore(310);
    // The gap of 10 over 15 counts is about 0.67 a count, and the first count shows 301. Had the
    // earlier speed of 20 been kept, it would have reached 310 at once.
    view->CheckScore();
    EXPECT_EQ(view->currentScore(), 301);
}

TEST_F(Scoreboard, CountsWithTheFrameClockWhileHidden) {
    loop.RunFrame(kFrame);
    view->object().SetActive(false);
    view->SetScore(300);
    // 40 frames of 1/60 s are about 0.67 s, more than the 0.5 s scroll time, so the count finishes
    // although the object is inactive throughout.
    for (int i = 0; i < 40; ++i) {
        loop.RunFrame(kFrame);
    }
    EXPECT_EQ(view->currentScore(), 300);
}

TEST(ScoreboardWithoutScrollTime, ShowsANewScoreAtTheNextCount) {
    Contexts contexts;
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    ScoreboardView* view = nullptr;
    Engine::Label* units = nullptr;
    scene.Load([&] {
        Engine::SceneObject& root = scene.CreateObject("Scoreboard");
        units = &scene.CreateObject("Digit", &root).AddBehaviour<Engine::Label>();
        ScoreboardView::Fields fields;
        fields.digitLabels = {units};
        // A scroll time of 0 leaves no counts to spread the gap over, so a single CheckScore has
        // to go from 0 straight to 7.
        fields.scrollTime = 0.0f;
        fields.refreshRate = 30.0f;
        view = &root.AddBehaviour<ScoreboardView>(fields, contexts);
    });
    Engine::FrameLoop loop{scene};
    loop.RunFrame(kFrame);  // started
    view->SetScore(7);
    view->CheckScore();
    EXPECT_EQ(view->currentScore(), 7);
    EXPECT_EQ(units->text(), "7");
}

#include "game/scene/ScorePanel.h"

#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"
#include "game/scene/CanvasText.h"
#include "game/score/PerfectTapEffectView.h"
#include "game/score/PointsLabelView.h"
#include "game/score/PointsLabelViewController.h"
#include "game/score/ScoreboardView.h"
#include "game/score/ScoresView.h"

namespace Brindlewood::Tessellon {

namespace {

// Canvas pixels (1080 × 1920, y down). The level progress bar sits at y = 515 and the grid
// from about 595 to 1510. From the top: the high score, one big score figure, the row of
// points labels; the streak labels stack below the grid.
constexpr Engine::Vector3 kPanelCentre{540.0f, 70.0f, 0.0f};
constexpr Engine::Vector3 kScoreCentre{540.0f, 225.0f, 0.0f};
constexpr Engine::Vector3 kPointsCentre{540.0f, 430.0f, 0.0f};
constexpr Engine::Vector3 kStreakCentre{540.0f, 1590.0f, 0.0f};
constexpr Engine::Vector3 kGridCentre{540.0f, 1052.0f, 0.0f};

// The scoreboard counts up during play; between levels the panel's figure stands in for it
// at the same place and size, so there is one score on screen at any time.
constexpr int kScoreboardDigits = 6;
constexpr float kDigitWidth = 100.0f;
constexpr float kDigitFontSize = 150.0f;
constexpr float kScrollTime = 0.5f;
constexpr float kRefreshRate = 30.0f;

// Every label of a slot has a place of its own, so quick taps never pile their labels on one
// spot: the points in a row above the progress bar, the streaks in a column under the grid,
// newest below. Each fades before its place comes round again at a sixteenth per tap.
constexpr Engine::Vector3 kPointsPlaces[] = {{0.0f, 0.0f, 0.0f},
                                             {-215.0f, 0.0f, 0.0f},
                                             {215.0f, 0.0f, 0.0f},
                                             {-430.0f, 0.0f, 0.0f},
                                             {430.0f, 0.0f, 0.0f}};
constexpr Engine::Vector3 kStreakPlaces[] = {
    {0.0f, 0.0f, 0.0f}, {0.0f, 86.0f, 0.0f}, {0.0f, 172.0f, 0.0f}, {0.0f, 258.0f, 0.0f}};
constexpr Engine::Vector3 kPointsVelocity{0.0f, -50.0f, 0.0f};
constexpr Engine::Vector3 kStreakVelocity{0.0f, -20.0f, 0.0f};
constexpr float kPointsFadeDuration = 0.45f;
constexpr float kStreakFadeDuration = 0.45f;
constexpr Engine::Vector2 kPointsBox{210.0f, 90.0f};
constexpr Engine::Vector2 kStreakBox{700.0f, 75.0f};

constexpr Engine::Vector2 kFlashSize{990.0f, 990.0f};
constexpr float kFlashMaxAlpha = 0.85f;
constexpr float kFlashFadeDuration = 0.35f;

constexpr Engine::Color kHighScoreText{0.58f, 0.63f, 0.80f, 1.0f};
constexpr Engine::Color kNewHighScoreText{1.0f, 0.82f, 0.30f, 1.0f};
constexpr Engine::Color kScoreboardText{0.93f, 0.95f, 1.0f, 1.0f};

Engine::Label& BuildScoresView(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::SceneObject& root = canvas.scene().CreateObject("Score Panel", &canvas);
    root.SetLocalPosition(kPanelCentre);
    ScoresView::Fields fields;
    fields.scoreLabel = &AddCanvasText(root, "Score", kScoreCentre - kPanelCentre,
                                       {kScoreboardDigits * kDigitWidth + 40.0f, 180.0f},
                                       kDigitFontSize, kScoreboardText);
    fields.scoreLabel->SetText("0");
    fields.highScoreLabel = &AddCanvasText(root, "High Score", {0.0f, 0.0f, 0.0f}, {900.0f, 60.0f},
                                           40.0f, kHighScoreText);
    fields.highScoreLabel->SetText("HI_SCORE: 0");
    fields.newHighScoreLabel = &AddCanvasText(root, "New High Score", {0.0f, 0.0f, 0.0f},
                                              {900.0f, 60.0f}, 40.0f, kNewHighScoreText);
    fields.newHighScoreLabel->SetText("NEW HIGH SCORE!");
    fields.newHighScoreLabel->object().SetActive(false);
    root.AddBehaviour<ScoresView>(fields, contexts);
    return *fields.scoreLabel;
}

void BuildScoreboard(Engine::SceneObject& canvas, Engine::SceneObject& standIn,
                     Contexts& contexts) {
    Engine::SceneObject& root = canvas.scene().CreateObject("Scoreboard", &canvas);
    root.SetLocalPosition(kScoreCentre);
    ScoreboardView::Fields fields;
    // Index 0 is the units, on the right; the digits grow to the left.
    const float first = (kScoreboardDigits - 1) * kDigitWidth * 0.5f;
    for (int i = 0; i < kScoreboardDigits; ++i) {
        fields.digitLabels.push_back(&AddCanvasText(
            root, "Digit " + std::to_string(i), {first - i * kDigitWidth, 0.0f, 0.0f},
            {kDigitWidth, 180.0f}, kDigitFontSize, kScoreboardText));
    }
    fields.scrollTime = kScrollTime;
    fields.refreshRate = kRefreshRate;
    fields.digitSpacing = kDigitWidth;
    fields.standIn = &standIn;
    root.AddBehaviour<ScoreboardView>(fields, contexts);
}

void BuildLabelSlot(Engine::SceneObject& canvas, const char* name, PointsLabelType type,
                    Engine::Vector3 at, std::span<const Engine::Vector3> places,
                    Engine::Vector2 box, float fontSize, Engine::Vector3 velocity,
                    float fadeDuration, Contexts& contexts) {
    Engine::SceneObject& root = canvas.scene().CreateObject(name, &canvas);
    root.SetLocalPosition(at);
    std::vector<PointsLabelView*> texts;
    for (size_t i = 0; i < places.size(); ++i) {
        Engine::Label& label = AddCanvasText(root, "Text " + std::to_string(i), places[i], box,
                                             fontSize, Engine::Color::White());
        label.SetOutline(true);
        label.SetOutlineColor({0.0f, 0.0f, 0.0f, 0.6f});
        texts.push_back(&label.object().AddBehaviour<PointsLabelView>(PointsLabelView::Fields{
            .text = &label, .velocity = velocity, .fadeDuration = fadeDuration}));
    }
    root.AddBehaviour<PointsLabelViewController>(std::move(texts), type, contexts);
}

void BuildPerfectTapFlash(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::SceneObject& object = canvas.scene().CreateObject("Perfect Tap Flash", &canvas);
    object.SetLocalPosition(kGridCentre);
    auto& image = object.AddBehaviour<Engine::UIImage>();
    // A glowing frame around the grid: the tiles stay readable while it flashes.
    image.SetImage(&canvas.scene().services().shapes.RoundedSquareOutline(0.05f, 0.018f));
    image.SetSize(kFlashSize);
    image.SetColor(Engine::Color::White().WithAlpha(0.0f));
    image.SetRaycastTarget(false);
    object.AddBehaviour<PerfectTapEffectView>(
        PerfectTapEffectView::Fields{
            .image = &image, .maxAlpha = kFlashMaxAlpha, .fadeDuration = kFlashFadeDuration},
        contexts);
}

}  // namespace

void BuildScorePanel(Engine::SceneObject& canvas, Contexts& contexts) {
    BuildPerfectTapFlash(canvas, contexts);
    Engine::Label& panelScore = BuildScoresView(canvas, contexts);
    BuildScoreboard(canvas, panelScore.object(), contexts);
    BuildLabelSlot(canvas, "Points Labels", PointsLabelType::Score, kPointsCentre, kPointsPlaces,
                   kPointsBox, 64.0f, kPointsVelocity, kPointsFadeDuration, contexts);
    BuildLabelSlot(canvas, "Perfect Streak Labels", PointsLabelType::PerfectStreak, kStreakCentre,
                   kStreakPlaces, kStreakBox, 66.0f, kStreakVelocity, kStreakFadeDuration,
                   contexts);
}

}  // namespace Brindlewood::Tessellon

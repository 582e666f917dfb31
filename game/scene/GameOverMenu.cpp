/*
 * Assembles the menu from the outside in: a root with a group, a panel, two texts, then Continue
 * and Restart, both made by one helper that puts image and button on one object and the caption on
 * a child. The parts the view must drive are collected in its Fields as pointers, and the view is
 * added to the root last, when they are set. Positions below the root are offsets from the menu's
 * centre, negative y being up.
 */
#include "game/scene/GameOverMenu.h"

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Shapes.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"
#include "game/menu/GameOverMenuView.h"
#include "game/scene/CanvasText.h"

namespace Brindlewood::Tessellon {

namespace {

// Canvas pixels (1080 × 1920, y down): the menu covers the grid (about y 595 to 1510).
constexpr Engine::Vector3 kMenuCentre{540.0f, 1052.0f, 0.0f};
constexpr Engine::Vector2 kPanelSize{880.0f, 880.0f};
// The timer's place derives from this width: 620 / 2 - 65 = 245, so its 100 px rectangle ends at
// 295, 15 px inside the button's edge.
constexpr Engine::Vector2 kButtonSize{620.0f, 170.0f};
constexpr int kContinueSeconds = 5;

constexpr Engine::Color kPanel{0.11f, 0.12f, 0.18f, 1.0f};
constexpr Engine::Color kTitleText{1.0f, 0.42f, 0.42f, 1.0f};
constexpr Engine::Color kPercentText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color kContinueFace{0.20f, 0.80f, 0.75f, 1.0f};
constexpr Engine::Color kRestartFace{0.85f, 0.90f, 1.00f, 1.0f};
constexpr Engine::Color kButtonText{0.08f, 0.09f, 0.14f, 1.0f};
constexpr Engine::Color kTimerText{0.08f, 0.09f, 0.14f, 1.0f};

// `textX` moves the caption sideways off the button's middle: Continue passes -40 to leave room at
// its right for the timer, Restart passes 0.
Engine::Button& MenuButton(Engine::SceneObject& parent, const char* name, const char* text, float y,
                           float textX, Engine::Color face) {
    Engine::SceneObject& object = parent.scene().CreateObject(name, &parent);
    object.SetLocalPosition({0.0f, y, 0.0f});
    auto& image = object.AddBehaviour<Engine::UIImage>();
    image.SetImage(&parent.scene().services().shapes.RoundedSquare(0.1f));
    image.SetSize(kButtonSize);
    image.SetColor(face);
    auto& button = object.AddBehaviour<Engine::Button>();
    AddCanvasText(object, "Text", {textX, 0.0f, 0.0f}, kButtonSize, 68.0f, kButtonText)
        .SetText(text);
    return button;
}

}  // namespace

GameOverMenuView& BuildGameOverMenu(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::SceneObject& root = canvas.scene().CreateObject("Game Over Menu", &canvas);
    root.SetLocalPosition(kMenuCentre);
    GameOverMenuView::Fields fields;
    // On the root, so it takes in the panel, the texts and the buttons made under it.
    fields.group = &root.AddBehaviour<Engine::CanvasGroup>();

    Engine::SceneObject& panel = canvas.scene().CreateObject("Panel", &root);
    auto& back = panel.AddBehaviour<Engine::UIImage>();
    back.SetImage(&canvas.scene().services().shapes.RoundedSquare(0.08f));
    back.SetSize(kPanelSize);
    back.SetColor(kPanel);  // takes the touches that miss the buttons: nothing under it is hit

    AddCanvasText(root, "Title", {0.0f, -330.0f, 0.0f}, {800.0f, 110.0f}, 88.0f, kTitleText)
        .SetText("GAME OVER");
    fields.percentLabel = &AddCanvasText(root, "Percent", {0.0f, -190.0f, 0.0f}, {800.0f, 90.0f},
                                         64.0f, kPercentText);

    // Continue spans y -65 to 105 and Restart, at 240, from 155 to 325: 50 px between them, and
    // well inside the panel's lower edge at 440.
    fields.continueButton = &MenuButton(root, "Continue", "CONTINUE", 20.0f, -40.0f, kContinueFace);
    // The countdown sits at the right end of Continue.
    fields.continueTimerLabel = &AddCanvasText(fields.continueButton->object(), "Timer",
                                               {kButtonSize.x * 0.5f - 65.0f, 0.0f, 0.0f},
                                               {100.0f, 120.0f}, 64.0f, kTimerText);
    fields.restartButton = &MenuButton(root, "Restart", "RESTART", 240.0f, 0.0f, kRestartFace);
    fields.continueTimerDuration = kContinueSeconds;
    fields.panel = &back;
    return root.AddBehaviour<GameOverMenuView>(fields, contexts);
}

}  // namespace Brindlewood::Tessellon

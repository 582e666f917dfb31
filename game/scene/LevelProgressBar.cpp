/*
 * Lays out a bar with a number at either end and gives the four parts to the view on their common
 * root. Both rectangles are made at the full bar size and both labels without text: length and
 * numbers are left to the view.
 */
#include "game/scene/LevelProgressBar.h"

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"
#include "game/level/LevelProgressView.h"

namespace Brindlewood::Tessellon {

namespace {

// Canvas pixels (1080 × 1920, y down). The grid's top edge is at about y = 595.
constexpr Engine::Vector3 kBarCentre{540.0f, 515.0f, 0.0f};
constexpr Engine::Vector2 kBarSize{660.0f, 20.0f};
// Distance of a label's centre from the bar's. The bar ends 330 px out and a label, 150 px wide,
// begins at 420 - 75 = 345, which leaves 15 px between them; its outer end is at 495, inside the
// canvas's 540.
constexpr float kLabelOffset = 420.0f;
constexpr Engine::Vector2 kLabelSize{150.0f, 80.0f};
constexpr float kLabelFontSize = 52.0f;

constexpr Engine::Color kTrack{0.19f, 0.21f, 0.30f, 1.0f};
constexpr Engine::Color kFill{0.85f, 0.90f, 1.00f, 1.0f};
constexpr Engine::Color kCurrentLevelText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color kNextLevelText{0.58f, 0.63f, 0.80f, 1.0f};

// Sets no position, so track and fill share the root's centre and lie exactly on each other.
Engine::UIImage& Rectangle(Engine::SceneObject& parent, const char* name, Engine::Color color) {
    Engine::SceneObject& object = parent.scene().CreateObject(name, &parent);
    auto& image = object.AddBehaviour<Engine::UIImage>();
    image.SetSize(kBarSize);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Engine::Label& Number(Engine::SceneObject& parent, const char* name, float x, Engine::Color color) {
    Engine::SceneObject& object = parent.scene().CreateObject(name, &parent);
    object.SetLocalPosition({x, 0.0f, 0.0f});
    auto& label = object.AddBehaviour<Engine::Label>();
    label.SetSize(kLabelSize);
    label.SetFontSize(kLabelFontSize);
    label.SetBold(true);
    label.SetColor(color);
    label.SetAlignment(Engine::TextAlign::Center);
    label.SetRaycastTarget(false);
    return label;
}

}  // namespace

LevelProgressView& BuildLevelProgressBar(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::SceneObject& root = canvas.scene().CreateObject("Level Progress", &canvas);
    root.SetLocalPosition(kBarCentre);
    LevelProgressView::Fields fields;
    fields.progressBarContainer = &Rectangle(root, "Bar", kTrack);
    // Made after the track so that it lies over it.
    fields.progressBarFill = &Rectangle(root, "Fill", kFill);
    fields.currentLevelLabel = &Number(root, "Current Level", -kLabelOffset, kCurrentLevelText);
    fields.nextLevelLabel = &Number(root, "Next Level", kLabelOffset, kNextLevelText);
    return root.AddBehaviour<LevelProgressView>(fields, contexts);
}

}  // namespace Brindlewood::Tessellon

/*
 * Builds the banner as one root object with four text pieces under it, then puts the view on that
 * root. Piece makes each label and also records its exploder in the shared fields, so the order of
 * its calls is the order of the exploder list. The view is added last, once the fields hold the
 * exploders, digit labels and timings.
 */
#include "game/scene/StageClear.h"

#include "engine/core/Math.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/menu/StageClearView.h"
#include "game/menu/TextExploder.h"
#include "game/scene/CanvasText.h"

namespace Brindlewood::Tessellon {

namespace {

// Canvas pixels (1080 × 1920, y down): the middle of the grid, which is exploding by then.
constexpr Engine::Vector3 kBannerCentre{540.0f, 1000.0f, 0.0f};

constexpr Engine::Color kWordText{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color kDigitText{1.0f, 0.82f, 0.30f, 1.0f};
constexpr Engine::Color kOutline{0.05f, 0.05f, 0.10f, 1.0f};

// Appends to fields as a side effect; the returned label lets the caller set a fixed text or keep
// a pointer.
Engine::Label& Piece(Engine::SceneObject& parent, const char* name, Engine::Vector3 at,
                     Engine::Vector2 size, float fontSize, Engine::Color color, float maxScale,
                     float duration, StageClearView::Fields& fields) {
    Engine::Label& label = AddCanvasText(parent, name, at, size, fontSize, color);
    Engine::SceneObject& object = label.object();
    label.SetOutlineColor(kOutline);
    label.SetOutlineWidth(6.0f);
    label.SetOutline(true);
    fields.exploders.push_back(&object.AddBehaviour<TextExploder>(
        TextExploder::Fields{.maxScale = maxScale, .duration = duration}));
    return label;
}

}  // namespace

StageClearView& BuildStageClear(Engine::SceneObject& canvas, Contexts& contexts) {
    Engine::SceneObject& root = canvas.scene().CreateObject("Stage Clear", &canvas);
    root.SetLocalPosition(kBannerCentre);
    StageClearView::Fields fields;
    fields.startDelay = 0.1f;
    fields.zoomDuration = 0.3f;
    fields.explodeStartDelay = 0.8f;
    fields.explodeDelay = 0.15f;
    // Offsets are from the root, so -190 puts this word at canvas y 810, above the digits.
    Piece(root, "Stage", {0.0f, -190.0f, 0.0f}, {800.0f, 150.0f}, 120.0f, kWordText, 1.6f, 0.5f,
          fields)
        .SetText("STAGE");
    // The digit boxes are 190 wide and centred 190 apart, so they meet without overlapping. Their
    // text is not set here.
    fields.tensText = &Piece(root, "Tens", {-95.0f, 0.0f, 0.0f}, {190.0f, 260.0f}, 230.0f,
                             kDigitText, 2.0f, 0.5f, fields);
    fields.unitsText = &Piece(root, "Units", {95.0f, 0.0f, 0.0f}, {190.0f, 260.0f}, 230.0f,
                              kDigitText, 2.0f, 0.5f, fields);
    Piece(root, "Clear", {0.0f, 190.0f, 0.0f}, {800.0f, 150.0f}, 120.0f, kWordText, 1.6f, 0.5f,
          fields)
        .SetText("CLEAR!");
    return root.AddBehaviour<StageClearView>(fields, contexts);
}

}  // namespace Brindlewood::Tessellon

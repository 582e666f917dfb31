#include "game/scene/TutorialHint.h"

#include <vector>

#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Label.h"
#include "game/scene/CanvasText.h"
#include "game/scene/GridTemplates.h"
#include "game/tutorial/TapTutorialView.h"

namespace Brindlewood::Tessellon {

namespace {

// Above everything a cell draws.
constexpr int kHintOrder = GridLook::kEffectOrder + 4;
constexpr float kFrameDuration = 0.1f;
constexpr Engine::Color kHint{1.0f, 1.0f, 1.0f, 1.0f};
// The middle tile's side, in scene units: the grid's 9 less two gaps of 0.3, in three.
constexpr float kTile = (kGridSettings._size - 2.0f * kGridSettings._spacing) / 3.0f;

enum class Shape { Frame, Finger, Ring };

struct HintFrame {
    const char* name;
    Shape shape;
    float size;  // in tiles
    float alpha;
};

// Frame 0 rests invisible. While the tile fills, a frame closes in on the middle tile and
// brightens, reaching the tile's own edge as the tap is due; the fingertip lands on that beat
// and a ring spreads from it.
constexpr HintFrame kFrames[] = {
    {"Rest", Shape::Frame, 1.0f, 0.0f},      {"Frame 1", Shape::Frame, 1.60f, 0.30f},
    {"Frame 2", Shape::Frame, 1.48f, 0.42f}, {"Frame 3", Shape::Frame, 1.36f, 0.54f},
    {"Frame 4", Shape::Frame, 1.24f, 0.66f}, {"Frame 5", Shape::Frame, 1.12f, 0.80f},
    {"Frame 6", Shape::Frame, 1.02f, 0.95f}, {"Touch", Shape::Finger, 0.45f, 0.95f},
    {"Ring Small", Shape::Ring, 0.7f, 0.8f}, {"Ring Mid", Shape::Ring, 0.95f, 0.5f},
    {"Ring Wide", Shape::Ring, 1.2f, 0.25f},
};
constexpr int kTouchFrame = 7;

// Over the grid's top row, which the tutorial leaves empty.
constexpr Engine::Vector3 kInstructionAt{540.0f, 740.0f, 0.0f};

const Engine::Image& ImageOf(Engine::Shapes& shapes, Shape shape) {
    switch (shape) {
        case Shape::Frame:
            return shapes.RoundedSquareOutline(0.16f, 0.06f);
        case Shape::Finger:
            return shapes.Disc();
        case Shape::Ring:
            return shapes.Ring(0.1f);
    }
    return shapes.Disc();
}

Engine::SceneObject* BuildInstruction(Engine::Scene& scene) {
    Engine::SceneObject* canvas = scene.Find("Canvas");
    if (canvas == nullptr) {
        return nullptr;
    }
    Engine::SceneObject& root = scene.CreateObject("Tutorial Instruction", canvas);
    root.SetLocalPosition(kInstructionAt);
    Engine::Label& first =
        AddCanvasText(root, "Line 1", {0.0f, -40.0f, 0.0f}, {1000.0f, 90.0f}, 68.0f, kHint);
    first.SetText("Tap the middle tile");
    Engine::Label& second = AddCanvasText(root, "Line 2", {0.0f, 45.0f, 0.0f}, {1000.0f, 70.0f},
                                          50.0f, {0.80f, 0.85f, 1.0f, 1.0f});
    second.SetText("just as it fills up");
    for (Engine::Label* label : {&first, &second}) {
        label->SetOutline(true);
        label->SetOutlineColor({0.0f, 0.0f, 0.0f, 0.6f});
    }
    return &root;
}

}  // namespace

TapTutorialView& BuildTutorialHint(Engine::Scene& scene, Contexts& contexts) {
    Engine::SceneObject& root = scene.CreateObject("Tutorial Hint");
    // The middle cell of the grid is the grid's own centre.
    root.SetLocalPosition({kGridSettings._centre, 0.0f});
    TapTutorialView::Fields fields;
    fields.frameDuration = kFrameDuration;
    fields.tapFrame = kTouchFrame;
    fields.instruction = BuildInstruction(scene);
    for (const HintFrame& frame : kFrames) {
        Engine::SceneObject& object = scene.CreateObject(frame.name, &root);
        auto& sprite = object.AddBehaviour<Engine::SpriteRenderer>();
        sprite.SetImage(&ImageOf(scene.services().shapes, frame.shape));
        sprite.SetSize({frame.size * kTile, frame.size * kTile});
        sprite.SetColor(kHint.WithAlpha(frame.alpha));
        sprite.SetSortingOrder(kHintOrder);
        fields.sprites.push_back(&sprite);
    }
    return root.AddBehaviour<TapTutorialView>(fields, contexts);
}

}  // namespace Brindlewood::Tessellon

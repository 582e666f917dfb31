#include "game/scene/TutorialHint.h"

#include <vector>

#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/GridTemplates.h"
#include "game/tutorial/TapTutorialView.h"

namespace Brindlewood::Tessellon {

namespace {

// Above everything a cell draws.
constexpr int kHintOrder = GridLook::kEffectOrder + 4;
constexpr float kFrameDuration = 0.07f;
constexpr Engine::Color kHint{1.0f, 1.0f, 1.0f, 1.0f};

struct HintFrame {
    const char* name;
    bool ring;
    Engine::Vector2 offset;  // from the tile's centre, in scene units
    float size;
    float alpha;
};

// Frame 0 rests invisible; the fingertip comes down from the upper right, then the ring spreads.
constexpr HintFrame kFrames[] = {
    {"Rest", false, {0.0f, 0.0f}, 0.1f, 0.0f},
    {"Finger High", false, {0.45f, 1.0f}, 0.95f, 0.45f},
    {"Finger Low", false, {0.2f, 0.45f}, 0.85f, 0.7f},
    {"Finger Down", false, {0.0f, 0.0f}, 0.75f, 0.9f},
    {"Ring Small", true, {0.0f, 0.0f}, 1.3f, 0.85f},
    {"Ring Mid", true, {0.0f, 0.0f}, 1.9f, 0.55f},
    {"Ring Wide", true, {0.0f, 0.0f}, 2.5f, 0.25f},
};

}  // namespace

TapTutorialView& BuildTutorialHint(Engine::Scene& scene, Contexts& contexts) {
    Engine::SceneObject& root = scene.CreateObject("Tutorial Hint");
    // The middle cell of the grid is the grid's own centre.
    root.SetLocalPosition({kGridSettings._centre, 0.0f});
    TapTutorialView::Fields fields;
    fields.frameDuration = kFrameDuration;
    for (const HintFrame& frame : kFrames) {
        Engine::SceneObject& object = scene.CreateObject(frame.name, &root);
        object.SetLocalPosition({frame.offset, 0.0f});
        auto& sprite = object.AddBehaviour<Engine::SpriteRenderer>();
        sprite.SetImage(frame.ring ? &Engine::Shapes::Ring(0.1f) : &Engine::Shapes::Disc());
        sprite.SetSize({frame.size, frame.size});
        sprite.SetColor(kHint.WithAlpha(frame.alpha));
        sprite.SetSortingOrder(kHintOrder);
        fields.sprites.push_back(&sprite);
    }
    return root.AddBehaviour<TapTutorialView>(fields, contexts);
}

}  // namespace Brindlewood::Tessellon

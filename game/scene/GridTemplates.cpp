/*
 * Gives the scene three builders under fixed names: the grid's background, a tile and the effect
 * of a good tap. The tile and effect builders hang sprites under the root they are given, collect
 * them in Fields and add the view to that root. The states of a fill, a failure or the effect are
 * separate sprites in a vector, and a null image stands for a frame that shows nothing. Sorting
 * orders come from GridLook, so the layers of a cell keep one stacking.
 */
#include "game/scene/GridTemplates.h"

#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/BoxCollider2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/SpritePulserView.h"
#include "game/grid/GridView.h"
#include "game/tile/TapSuccessEffectView.h"
#include "game/tile/TileView.h"

namespace Brindlewood::Tessellon {

namespace {

// Shared by the tile's body, fills and outlines and by the effect's rings, so that their corners
// match.
constexpr float kCorner = 0.16f;

// A sprite on its own child object; image may be null for a frame that shows nothing.
Engine::SpriteRenderer& Sprite(Engine::SceneObject& parent, std::string name,
                               const Engine::Image* image, float size, Engine::Color color,
                               int order) {
    Engine::SceneObject& object = parent.scene().CreateObject(std::move(name), &parent);
    auto& sprite = object.AddBehaviour<Engine::SpriteRenderer>();
    sprite.SetImage(image);
    sprite.SetSize({size, size});
    sprite.SetColor(color);
    sprite.SetSortingOrder(order);
    return sprite;
}

void BuildBackground(Engine::SceneObject& root) {
    auto& sprite = root.AddBehaviour<Engine::SpriteRenderer>();
    // The corners are measured on the whole grid here, so they stay small.
    sprite.SetImage(&root.scene().services().shapes.RoundedSquare(0.04f));
    sprite.SetColor(GridLook::kBackground);
    sprite.SetSortingOrder(GridLook::kBackgroundOrder);
    root.AddBehaviour<GridView>();
}

void BuildTile(Engine::SceneObject& root) {
    Engine::Shapes& shapes = root.scene().services().shapes;
    const Engine::Image& square = shapes.RoundedSquare(kCorner);
    Sprite(root, "Body", &square, 1.0f, GridLook::kTileBody, GridLook::kBodyOrder);

    // kGlow has alpha 0, so the glow is unseen until the pulser, which sits on the glow's own
    // object, raises it.
    Engine::SpriteRenderer& glow =
        Sprite(root, "Glow", &square, 1.0f, GridLook::kGlow, GridLook::kGlowOrder);
    glow.object().AddBehaviour<SpritePulserView>(SpritePulserView::Fields{
        .sprite = &glow, .maxAlpha = 0.24f, .minAlpha = 0.05f, .alphaScatter = 0.06f});

    TileView::Fields fields;
    // Step 0 is the empty tile: nothing over the body.
    fields.fillSprites.push_back(
        &Sprite(root, "Fill 0", nullptr, 1.0f, Engine::Color::White(), GridLook::kFillOrder));
    // The index in fillSprites is the step, so the order of the pushes matters. Step 1 has a side
    // of 0.2 + 0.16 = 0.36, step 3 of 0.68 and step 5 of 1.0, which is the whole tile.
    for (int step = 1; step <= 5; ++step) {
        fields.fillSprites.push_back(&Sprite(root, "Fill " + std::to_string(step), &square,
                                             GridLook::FillStepSize(step), Engine::Color::White(),
                                             GridLook::kFillOrder));
    }

    // Failure: rest, solid, off, solid, a thick ring fading the miss out.
    const Engine::Image& failRing = shapes.RoundedSquareOutline(kCorner, 0.1f);
    const std::vector<const Engine::Image*> failFrames = {nullptr, &square, nullptr, &square,
                                                          &failRing};
    // The name takes the vector's size before the push, so the frames are called Fail 0 to Fail 4,
    // matching their index.
    for (const Engine::Image* frame : failFrames) {
        fields.failSprites.push_back(&Sprite(root,
                                             "Fail " + std::to_string(fields.failSprites.size()),
                                             frame, 1.0f, GridLook::kFail, GridLook::kFailOrder));
    }

    fields.outlineSprite = &Sprite(root, "Outline", &shapes.RoundedSquareOutline(kCorner, 0.035f),
                                   1.0f, GridLook::kOutline, GridLook::kOutlineOrder);
    // At 1.06 it reaches 0.03 past the tile on each side.
    fields.successSprite =
        &Sprite(root, "Success", &square, 1.06f, Engine::Color::White(), GridLook::kSuccessOrder);
    fields.successDuration = GridLook::kSuccessDuration;
    fields.failDuration = GridLook::kFailDuration;
    fields.failColor = GridLook::kFail;
    // The fields are moved into the view, so anything set on them later would be lost.
    root.AddBehaviour<TileView>(std::move(fields));

    // Touches anywhere on the tile count, the gaps between tiles do not.
    root.AddBehaviour<Engine::BoxCollider2D>().SetSize({1.0f, 1.0f});
}

void BuildTapSuccessEffect(Engine::SceneObject& root) {
    TapSuccessEffectView::Fields fields;
    fields.sprites.push_back(
        &Sprite(root, "Frame 0", nullptr, 1.0f, Engine::Color::White(), GridLook::kEffectOrder));
    // An echo of the tile that grows out of it and thins away.
    struct Frame {
        float size;
        float thickness;
    };
    // From first to last the ring grows from 1.04 to 1.34 of the tile while its line thins from
    // 0.07 to 0.02. With the blank Frame 0 that makes five sprites; at 0.05 s a frame, one run
    // through them lasts 0.25 s, as long as kSuccessDuration.
    for (Frame frame :
         {Frame{1.04f, 0.07f}, Frame{1.14f, 0.05f}, Frame{1.24f, 0.035f}, Frame{1.34f, 0.02f}}) {
        fields.sprites.push_back(
            &Sprite(root, "Frame " + std::to_string(fields.sprites.size()),
                    &root.scene().services().shapes.RoundedSquareOutline(kCorner, frame.thickness),
                    frame.size, Engine::Color::White(), GridLook::kEffectOrder));
    }
    fields.frameDuration = GridLook::kEffectFrameDuration;
    root.AddBehaviour<TapSuccessEffectView>(std::move(fields));
}

}  // namespace

// The names are the keys by which templates are looked up, so a renamed one must be changed at its
// users too.
void RegisterGridTemplates(Engine::Scene& scene) {
    scene.RegisterTemplate("Grid Background", BuildBackground);
    scene.RegisterTemplate("Tile", BuildTile);
    scene.RegisterTemplate("TapSuccessEffect", BuildTapSuccessEffect);
}

}  // namespace Brindlewood::Tessellon

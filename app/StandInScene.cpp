/*
 * Builds a small animated scene in code, with no assets loaded from files here. BuildStandInScene
 * creates the objects in order and BuildTile does the repeated work for the grid. The two halves
 * meet in the cycle's array of fill renderers: the build writes one pointer per tile, and from
 * then on the per-frame update scales and colours the fills through those pointers. So the whole
 * grid has to be built before the scene's first update. The button works apart from the cycle: it
 * punches the scale of the grid object that all tiles hang from.
 */
#include "app/StandInScene.h"

#include <array>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/sequence/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"
#include "game/core/ScreenResolutionLimiter.h"

namespace Brindlewood::Tessellon {

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;

// The update picks from this palette with a literal modulo 4, so a change in the number of colours
// must be made there too.
constexpr std::array<Color, 4> kFillColors{Color(0.95f, 0.33f, 0.45f), Color(0.32f, 0.78f, 0.96f),
                                           Color(0.99f, 0.78f, 0.30f), Color(0.55f, 0.90f, 0.52f)};

// Fills the tiles one after another in time with a 120 bpm count, so the window shows life.
class TileCycle final : public Engine::Behaviour {
public:
    // Borrowed pointers in row-major order (slot = row * 3 + column), null until the tiles are
    // built. Update dereferences all nine without a check.
    std::array<Engine::SpriteRenderer*, 9> fills{};

protected:
    // Works out everything from the elapsed time, so no state is kept per tile. At 4.75 s the
    // count is 9.5: beat 9, phase 0.5. Since 9 % 9 is 0, tile 0 is current, at scale 0.3 + 0.7 *
    // 0.5 = 0.65, and the other eight are at 0.
    void Update() override {
        _elapsed += Engine::Time::Shared().deltaTime();
        const int beat = static_cast<int>(_elapsed * 2.0f);
        const float phase = _elapsed * 2.0f - static_cast<float>(beat);
        for (int i = 0; i < 9; ++i) {
            Engine::SpriteRenderer& fill = *fills[static_cast<size_t>(i)];
            const bool current = beat % 9 == i;
            // The current fill starts at 0.3, so it is visible at once, and nears full size as the
            // beat ends. It drops to 0 when the next tile takes over.
            const float grow = current ? 0.3f + 0.7f * phase : 0.0f;
            fill.object().SetLocalScale({grow, grow, 1.0f});
            // beat / 9 counts finished rounds and moves the palette on by one each round: tile 4
            // uses colour 0 in the first round and colour 1 in the second.
            fill.SetColor(kFillColors[static_cast<size_t>((beat / 9 + i) % 4)]);
        }
    }

private:
    float _elapsed = 0.0f;
};

// `fill` is a reference to the caller's pointer, so assigning it below stores the new renderer
// straight into the cycle's array.
Engine::SceneObject& BuildTile(Engine::Scene& scene, Engine::SceneObject& grid, Vector3 position,
                               Engine::SpriteRenderer*& fill) {
    Engine::SceneObject& tile = scene.CreateObject("Tile", &grid);
    tile.SetLocalPosition(position);
    tile.SetLocalScale({2.7f, 2.7f, 1.0f});
    auto& body = tile.AddBehaviour<Engine::SpriteRenderer>();
    body.SetImage(&Engine::Shapes::RoundedSquare());
    body.SetColor({0.19f, 0.21f, 0.30f, 1.0f});

    Engine::SceneObject& fillObject = scene.CreateObject("Fill", &tile);
    fill = &fillObject.AddBehaviour<Engine::SpriteRenderer>();
    fill->SetImage(&Engine::Shapes::RoundedSquare());
    // The fill sorts at 1 and the outline at 2, so the ring stays visible over a fill that has
    // grown to full size.
    fill->SetSortingOrder(1);

    Engine::SceneObject& outline = scene.CreateObject("Outline", &tile);
    auto& ring = outline.AddBehaviour<Engine::SpriteRenderer>();
    ring.SetImage(&Engine::Shapes::RoundedSquareOutline());
    ring.SetColor({0.58f, 0.63f, 0.80f, 0.9f});
    ring.SetSortingOrder(2);
    return tile;
}

}  // namespace

void BuildStandInScene(Engine::Scene& scene) {
    scene.CreateObject("Screen Resolution Limiter")
        .AddBehaviour<ScreenResolutionLimiter>()
        ._dpiThreshold = 400.0f;

    Engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddBehaviour<Engine::Camera>();
    camera.SetOrthographicSize(9.6f);
    camera.SetBackgroundColor({0.07f, 0.07f, 0.11f, 1.0f});

    Engine::SceneObject& scenery = scene.CreateObject("Scenery");
    scenery.SetLocalPosition({0.0f, -1.0f, 1.0f});
    auto& sparks = scenery.AddBehaviour<Engine::ParticleSystem>();
    sparks.SetShapeRadius(7.0f);
    sparks.SetStartColor(
        Engine::MinMaxColor::Between({0.45f, 0.55f, 1.0f, 0.35f}, {0.95f, 0.55f, 0.85f, 0.6f}));
    sparks.SetStartSpeed(Engine::MinMaxFloat::Between(0.2f, 0.8f));
    sparks.SetStartLifetime(Engine::MinMaxFloat::Between(3.0f, 6.0f));
    sparks.SetStartSize(Engine::MinMaxFloat::Between(0.08f, 0.25f));
    sparks.SetEmissionRate(40.0f);
    sparks.SetBurstCount(120);
    sparks.SetFadeOut(true);
    sparks.SetSortingOrder(-20);

    Engine::SceneObject& grid = scene.CreateObject("Grid");
    grid.SetLocalPosition({0.0f, -1.0f, 0.0f});
    // Added before the tiles exist; the loops below then hand out its slots one by one.
    auto& cycle = grid.AddBehaviour<TileCycle>();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Centres the grid on its parent, with row 0 at the top: row 2, column 0 lands at (-3,
            // -3) and fills slot 6.
            const Vector3 position{(static_cast<float>(column) - 1.0f) * 3.0f,
                                   (1.0f - static_cast<float>(row)) * 3.0f, 0.0f};
            BuildTile(scene, grid, position, cycle.fills[static_cast<size_t>(row * 3 + column)]);
        }
    }

    Engine::SceneObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddBehaviour<Engine::Canvas>();
    Engine::SceneObject& title = scene.CreateObject("Title", &canvasObject);
    title.SetLocalPosition({540.0f, 200.0f, 0.0f});
    auto& titleLabel = title.AddBehaviour<Engine::Label>();
    titleLabel.SetSize({1000.0f, 160.0f});
    titleLabel.SetText("TESSELLON");
    titleLabel.SetBold(true);
    titleLabel.SetFontSize(120.0f);
    titleLabel.SetRaycastTarget(false);

    Engine::SceneObject& note = scene.CreateObject("Note", &canvasObject);
    note.SetLocalPosition({540.0f, 330.0f, 0.0f});
    auto& noteLabel = note.AddBehaviour<Engine::Label>();
    noteLabel.SetSize({1000.0f, 80.0f});
    noteLabel.SetText("The game's scene is on its way");
    noteLabel.SetFontSize(44.0f);
    noteLabel.SetColor({0.75f, 0.78f, 0.90f, 1.0f});
    noteLabel.SetRaycastTarget(false);

    Engine::SceneObject& buttonObject = scene.CreateObject("Pulse Button", &canvasObject);
    buttonObject.SetLocalPosition({540.0f, 1750.0f, 0.0f});
    auto& plate = buttonObject.AddBehaviour<Engine::UIImage>();
    plate.SetImage(&Engine::Shapes::RoundedSquare(0.3f));
    plate.SetSize({420.0f, 140.0f});
    plate.SetColor({0.32f, 0.78f, 0.96f, 1.0f});
    auto& button = buttonObject.AddBehaviour<Engine::Button>();
    Engine::SceneObject& buttonText = scene.CreateObject("Text", &buttonObject);
    auto& buttonLabel = buttonText.AddBehaviour<Engine::Label>();
    buttonLabel.SetSize({420.0f, 140.0f});
    buttonLabel.SetText("PULSE");
    buttonLabel.SetBold(true);
    buttonLabel.SetFontSize(60.0f);
    buttonLabel.SetColor({0.07f, 0.07f, 0.11f, 1.0f});
    // The text is as large as the plate under it; as it is no raycast target, presses reach the
    // button's plate.
    buttonLabel.SetRaycastTarget(false);
    // Both captures are references to objects, not to locals of this function, so the listener
    // still works after the build returns. It needs the scene and the grid to live as long as the
    // button can be pressed.
    button.AddListener([&scene, &grid] {
        scene.tweens().PunchScale(grid, {0.08f, 0.08f, 0.0f}, 0.3f, 1);
    });
}

}  // namespace Brindlewood::Tessellon

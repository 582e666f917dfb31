/*
 * Builds the grid from templates and creates the entities that other systems find through their
 * groups. Initialize stores the layout, makes the background, then works out the place and size of
 * each cell and hands them to the two spawn methods. Each template is checked for its views before
 * its entity is created, so one that lacks a view stops the set-up with an error.
 */
#include "game/grid/InitGridSystem.h"

#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/SpritePulserView.h"
#include "game/grid/GridView.h"
#include "game/tile/TapSuccessEffectView.h"
#include "game/tile/TileView.h"

namespace Brindlewood::Tessellon {

namespace {

constexpr int kColumns = 3;
constexpr int kRows = 3;

// The templates are part of the game; one that lacks its view is a build mistake, named here.
template <class View>
View& Require(View* view, const Engine::SceneObject& object, const char* viewName) {
    // Callers get a reference and need no null checks of their own. The name ends the message, so
    // it can also say where the view belongs, as in "TileView on its root".
    if (view == nullptr) {
        throw Engine::SceneError("Template \"" + object.templateName() + "\" has no " + viewName);
    }
    return *view;
}

}  // namespace

InitGridSystem::InitGridSystem(Contexts& contexts, const Settings& settings,
                               Engine::Camera* uiCamera)
    : _game(contexts.game), _settings(settings), _uiCamera(uiCamera) {}

Engine::Scene& InitGridSystem::scene() const {
    // Checked on use and not in the constructor: a system without a camera can be built, but
    // Initialize throws when it makes the background.
    if (_uiCamera == nullptr) {
        throw Engine::SceneError("InitGridSystem: the scene has no camera to build the grid in");
    }
    return _uiCamera->scene();
}

void InitGridSystem::Initialize() {
    _game.SetGridConfig(_settings._centre, kColumns, kRows, _settings._size, _settings._size,
                        _settings._spacing);
    const GridConfigComponent& grid = _game.gridConfig();

    Engine::SceneObject& background =
        scene().Instantiate("Grid Background", Engine::Vector3(grid.centre, 0.0f));
    GridView& gridView =
        Require(background.GetBehaviour<GridView>(), background, "GridView on its root");
    GameEntity* gridEntity = _game.CreateEntity();
    gridEntity->AddGridView(&gridView);
    // Starts hidden, but the component has to be there: the systems that show and hide the grid
    // match only entities that have ViewEnabled.
    gridEntity->AddViewEnabled(false);
    gridEntity->AddViewEnabledListener(&gridView);
    background.Link(gridEntity);
    // Half a gap beyond the outer tiles on every side.
    background.SetLocalScale({grid.width + grid.spacing, grid.height + grid.spacing, 1.0f});

    // Without columns there are no tiles to make, and the width below would be divided by zero.
    if (grid.nX < 1) {
        return;
    }
    // The gaps are taken off before dividing: three columns in a width of 3.2 with a spacing of
    // 0.1 give (3.2 - 0.2) / 3 = 1.0 per tile.
    const float tileWidth =
        (grid.width - static_cast<float>(grid.nX - 1) * grid.spacing) / static_cast<float>(grid.nX);
    const float tileHeight = (grid.height - static_cast<float>(grid.nY - 1) * grid.spacing) /
                             static_cast<float>(grid.nY);
    for (int x = 0; x < grid.nX; ++x) {
        for (int y = 0; y < grid.nY; ++y) {
            const auto fx = static_cast<float>(x);
            const auto fy = static_cast<float>(y);
            // The half tile leads from the cell's edge to its centre. With the numbers above and a
            // centre of 0, the columns lie at -1.1, 0 and 1.1. Rows are counted down from the top
            // edge, so y is subtracted and row 0 lies at 1.1.
            const Engine::Vector2 position{
                grid.centre.x - grid.width / 2.0f + tileWidth * (fx + 0.5f) + grid.spacing * fx,
                grid.centre.y + grid.height / 2.0f - tileHeight * (fy + 0.5f) - grid.spacing * fy};
            const Engine::Vector2 size{tileWidth, tileHeight};
            SpawnTile(x, y, position, size);
            SpawnTapSuccessEffect(x, y, position, size);
        }
    }
}

void InitGridSystem::SpawnTile(int xIndex, int yIndex, Engine::Vector2 position,
                               Engine::Vector2 size) {
    Engine::SceneObject& tile = scene().Instantiate("Tile", Engine::Vector3(position, 0.0f));
    tile.SetLocalScale({size.x, size.y, 1.0f});
    TileView& view = Require(tile.GetBehaviour<TileView>(), tile, "TileView on its root");
    // Unlike the TileView, the pulser is searched for in the children too, so it need not sit on
    // the root.
    SpritePulserView& pulser =
        Require(tile.GetBehaviourInChildren<SpritePulserView>(true), tile, "SpritePulserView");

    GameEntity* entity = _game.CreateEntity();
    entity->AddTileView(&view);
    entity->AddTileFill(0);
    entity->AddGridPosition(xIndex, yIndex);
    entity->AddPulser(&pulser);
    entity->AddViewEnabled(false);
    // TouchDownRaycastSystem follows this link from the collider it hits to the entity it marks.
    tile.Link(entity);
    entity->AddTileFillColorListener(&view);
    entity->AddTileFillListener(&view);
    entity->AddTileFillRemovedListener(&view);
    entity->AddViewEnabledListener(&view);
    entity->isNextTargetRequested(false);
}

void InitGridSystem::SpawnTapSuccessEffect(int xIndex, int yIndex, Engine::Vector2 position,
                                           Engine::Vector2 size) {
    Engine::SceneObject& effect =
        scene().Instantiate("TapSuccessEffect", Engine::Vector3(position, 0.0f));
    effect.SetLocalScale({size.x, size.y, 1.0f});
    TapSuccessEffectView& view = Require(effect.GetBehaviour<TapSuccessEffectView>(), effect,
                                         "TapSuccessEffectView on its root");

    GameEntity* entity = _game.CreateEntity();
    entity->AddTapSuccessEffectView(&view);
    entity->AddGridPosition(xIndex, yIndex);
    effect.Link(entity);
}

}  // namespace Brindlewood::Tessellon

/*
 * Checks the grid that InitGridSystem builds: where tiles and effects lie, how their entities are
 * wired to the views, what a touch finds, and when the grid appears. GridScene runs the system in
 * its constructor, so most tests start from a finished grid and only read it. Component changes
 * reach the scene objects when Frame() runs the listeners, so a test that looks at visible state
 * has to run a frame first. The test of missing templates builds its scene by hand, because it
 * must alter the templates before the grid is made.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GridScene.h"
#include "engine/core/Log.h"
#include "engine/ecs/EntityLink.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/BoxCollider2D.h"
#include "engine/scene/Physics2D.h"
#include "engine/scene/SceneError.h"
#include "game/effects/SpritePulserView.h"
#include "game/grid/GridView.h"
#include "game/grid/ShowGridSystem.h"

using namespace GridTest;

namespace {

// The expected numbers are written out and not computed, so the test does not repeat the formula
// it checks.
struct LayoutCase {
    const char* name;
    InitGridSystem::Settings settings;
    float tile;        // side of a tile
    float columns[3];  // x of the column centres, left to right
    float rows[3];     // y of the row centres, top to bottom
    float background;  // side of the background
};

// GoogleTest finds this overload through the namespace of the type and uses it to print the
// parameter, so it must stay in the same namespace as LayoutCase.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class GridLayout : public ::testing::TestWithParam<LayoutCase> {};

// Positions and sizes come from float sums and divisions, so they are compared within this margin
// and not for equality.
constexpr float kEps = 1e-5f;

}  // namespace

TEST_P(GridLayout, PlacesNineTilesAndTheirEffectsColumnByColumnTopToBottom) {
    const LayoutCase& c = GetParam();
    GridScene grid(c.settings);
    const GridConfigComponent& config = grid.game.gridConfig();
    EXPECT_EQ(config.centre, c.settings._centre);
    EXPECT_EQ(config.nX, 3);
    EXPECT_EQ(config.nY, 3);
    EXPECT_FLOAT_EQ(config.width, c.settings._size);
    EXPECT_FLOAT_EQ(config.height, c.settings._size);
    EXPECT_FLOAT_EQ(config.spacing, c.settings._spacing);

    Engine::SceneObject& background = grid.Grid()->gridView().value->object();
    EXPECT_EQ(background.position(), Engine::Vector3(c.settings._centre, 0.0f));
    EXPECT_NEAR(background.localScale().x, c.background, kEps);
    EXPECT_NEAR(background.localScale().y, c.background, kEps);

    // The tile group walks the tiles in the order they were made: the explosion follows it.
    std::vector<std::pair<int, int>> order;
    // In the expected order y changes fastest: a column is completed from top to bottom before the
    // next one begins.
    for (GameEntity* tile : grid.game.GetGroup(GameMatcher::TileView()).GetEntities()) {
        order.emplace_back(tile->gridPosition().x, tile->gridPosition().y);
    }
    EXPECT_EQ(order, (std::vector<std::pair<int, int>>{
                         {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}));

    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 3; ++y) {
            for (GameEntity* cell : {grid.Tile(x, y), grid.Effect(x, y)}) {
                // The lookups return null when no entity has that view and grid position. The
                // assertion has to come before ObjectOf(), which dereferences the entity.
                ASSERT_NE(cell, nullptr) << x << "," << y;
                Engine::SceneObject& object = GridScene::ObjectOf(cell);
                // The tile and the effect of a cell share centre and size, so both are held to the
                // same numbers. Row 0 is the top one, hence rows[0] is the largest y.
                EXPECT_NEAR(object.position().x, c.columns[x], kEps) << x << "," << y;
                EXPECT_NEAR(object.position().y, c.rows[y], kEps) << x << "," << y;
                EXPECT_EQ(object.position().z, 0.0f);
                EXPECT_NEAR(object.localScale().x, c.tile, kEps);
                EXPECT_NEAR(object.localScale().y, c.tile, kEps);
            }
        }
    }
}

// In "Small", two gaps of 0.15 leave 2.7 of the size 3.0 for three tiles, 0.9 each. Neighbouring
// centres are then 0.9 + 0.15 = 1.05 apart, and the background is one spacing wider than the area,
// 3.15. "Shipped" is the case with a centre away from zero: its middle row lies at y = -1, and the
// others 3.1 above and below, at 2.1 and -4.1. The lambda names the tests by case, and such names
// may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, GridLayout,
    ::testing::Values(
        LayoutCase{"Small",
                   {{0.0f, 0.0f}, 0.15f, 3.0f},
                   0.9f,
                   {-1.05f, 0.0f, 1.05f},
                   {1.05f, 0.0f, -1.05f},
                   3.15f},
        // Without gaps the tiles touch and the background is the grid area.
        LayoutCase{"Touching",
                   {{0.0f, 0.0f}, 0.0f, 3.0f},
                   1.0f,
                   {-1.0f, 0.0f, 1.0f},
                   {1.0f, 0.0f, -1.0f},
                   3.0f},
        LayoutCase{
            "Shipped", kGridSettings, 2.8f, {-3.1f, 0.0f, 3.1f}, {2.1f, -1.0f, -4.1f}, 9.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GridCreation, EveryTileStartsHiddenEmptyAndWiredToItsViews) {
    GridScene grid;
    GameEntity* background = grid.Grid();
    ASSERT_NE(background, nullptr);
    EXPECT_FALSE(background->viewEnabled().isEnabled);
    // The whole list is compared, so a view registered twice would fail as well as one left out.
    // The same holds for the tile listeners below.
    EXPECT_EQ(background->viewEnabledListener().value,
              std::vector<IViewEnabledListener*>{background->gridView().value});

    EXPECT_EQ(grid.game.GetGroup(GameMatcher::TileView()).count(), 9);
    EXPECT_EQ(grid.game.GetGroup(GameMatcher::TapSuccessEffectView()).count(), 9);
    for (GameEntity* tile : grid.game.GetGroup(GameMatcher::TileView()).GetEntities()) {
        TileView* view = tile->tileView().value;
        Engine::SceneObject& object = view->object();
        // The link leads from the scene object back to its entity; touch handling depends on this
        // direction.
        EXPECT_EQ(object.GetEntityLink()->entity(), tile);
        EXPECT_EQ(tile->tileFill().index, 0);
        EXPECT_FALSE(tile->viewEnabled().isEnabled);
        EXPECT_FALSE(tile->isNextTargetRequested());
        EXPECT_FALSE(tile->isTileTapEnabled());
        EXPECT_EQ(tile->pulser().view, object.GetBehaviourInChildren<SpritePulserView>(true));
        EXPECT_EQ(tile->tileFillColorListener().value, std::vector<ITileFillColorListener*>{view});
        EXPECT_EQ(tile->tileFillListener().value, std::vector<ITileFillListener*>{view});
        EXPECT_EQ(tile->tileFillRemovedListener().value,
                  std::vector<ITileFillRemovedListener*>{view});
        EXPECT_EQ(tile->viewEnabledListener().value, std::vector<IViewEnabledListener*>{view});
    }
    for (GameEntity* effect :
         grid.game.GetGroup(GameMatcher::TapSuccessEffectView()).GetEntities()) {
        EXPECT_EQ(GridScene::ObjectOf(effect).GetEntityLink()->entity(), effect);
        // Effects carry no ViewEnabled, so the hiding and showing of the grid does not go through
        // them.
        EXPECT_FALSE(effect->hasViewEnabled());
    }

    // The listeners deliver the hidden state in the first frame.
    EXPECT_TRUE(GridScene::ObjectOf(grid.Tile(1, 1)).activeInHierarchy());
    // Until this frame only the component says hidden while the object is still active; the
    // listener step brings the two together.
    grid.Frame();
    EXPECT_FALSE(GridScene::ObjectOf(grid.Tile(1, 1)).activeInHierarchy());
    EXPECT_FALSE(background->gridView().value->object().activeInHierarchy());
}

TEST(GridCreation, ATouchOnATileFindsItsEntityAndOneInAGapFindsNone) {
    GridScene grid({{0.0f, 0.0f}, 0.15f, 3.0f});
    // The tiles start hidden, and ShowGrid() changes only components. The frame makes the views
    // activate their objects before the points are tested.
    grid.ShowGrid();
    grid.Frame();
    auto entityAt = [&](float x, float y) -> Engine::Entity* {
        Engine::BoxCollider2D* hit = Engine::Physics2D::OverlapPoint(grid.scene, {x, y});
        return hit ? hit->object().GetEntityLink()->entity() : nullptr;
    };
    // A tile side of 0.9 reaches 0.45 from the centre, so an offset of 0.44 on both axes is just
    // inside the corner of the top right tile.
    EXPECT_EQ(entityAt(1.05f + 0.44f, 1.05f - 0.44f), grid.Tile(2, 0));
    EXPECT_EQ(entityAt(-1.05f, -1.05f), grid.Tile(0, 2));
    // Column 1 ends at x = 0.45 and column 2 begins at 1.05 - 0.45 = 0.6, so 0.525 is the middle
    // of the gap. The null also shows that the background does not answer the touch.
    EXPECT_EQ(entityAt(0.525f, 0.0f), nullptr) << "the gap between columns 1 and 2";
}

TEST(GridCreation, AMissingTemplateOrViewIsNamed) {
    struct Case {
        const char* missing;
        const char* message;
    };
    for (const Case& c : {Case{"Grid Background", "GridView"}, Case{"Tile", "TileView"},
                          Case{"TapSuccessEffect", "TapSuccessEffectView"}}) {
        // Contexts and scene are made afresh for each case, so whatever a failed initialisation
        // leaves behind cannot affect the next one.
        Contexts contexts;
        Engine::HeadlessServices services;
        Engine::Scene scene{services};
        RegisterGridTemplates(scene);
        // Registered after the full set and under the same name, this empty template takes the
        // place of the real one. The object can then be created but lacks its view, and for Tile
        // the error must contain: "Tile" has no TileView.
        scene.RegisterTemplate(c.missing, [](Engine::SceneObject&) {});
        auto& camera = scene.CreateObject("Camera").AddBehaviour<Engine::Camera>();
        try {
            InitGridSystem(contexts, kGridSettings, &camera).Initialize();
            ADD_FAILURE() << c.missing;
        } catch (const Engine::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.missing + "\" has no " +
                                                 c.message),
                      std::string::npos)
                << e.what();
        }
    }
    Contexts contexts;
    // A missing camera is reported with the same error type as a missing view.
    EXPECT_THROW(InitGridSystem(contexts, kGridSettings, nullptr).Initialize(), Engine::SceneError);
}

namespace {

// The grid's showing and hiding as the players see it: through the views.
class GridShowing : public GridScene, public ::testing::Test {
protected:
    // GridScene has already built the grid with its default settings when this runs.
    // ShowGridSystem is added before the first frame, so it takes part in every frame of the test.
    GridShowing() {
        systems.Add<ShowGridSystem>(contexts);
        Frame();  // the views hear of their hidden start
    }
    // Only creates the signal; ShowGridSystem acts on it when the next Frame() runs.
    void BeatReset() { contexts.signal.CreateEntity()->isBeatTimeWasReset(true); }
    // The background and one corner tile stand for the whole grid, and both must be active.
    bool Shown() {
        return Grid()->gridView().value->object().activeInHierarchy() &&
               ObjectOf(Tile(2, 2)).activeInHierarchy();
    }
};

}  // namespace

TEST_F(GridShowing, AResetDuringGameOverLeavesTheGridHiddenALaterOneShowsIt) {
    // The reset arrives while GameOver is present, and the frame uses it up without showing
    // anything. That is why the second half of the test sends a new one.
    game.ReplaceGameOver(BeatTime(3, 1, 1));
    BeatReset();
    Frame();
    EXPECT_FALSE(Shown());

    game.RemoveGameOver();
    BeatReset();
    Frame();
    // One frame is enough, because the added systems run before the listeners and the views hear
    // of the change in the same frame.
    EXPECT_TRUE(Shown());
    // Tiles start without this request, so finding it here means that showing the grid has also
    // asked for the next target.
    EXPECT_TRUE(Tile(0, 0)->isNextTargetRequested());
}

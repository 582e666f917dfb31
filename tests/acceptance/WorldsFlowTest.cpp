// The menus around the worlds played through the headless game: the start menu and the menus
// it opens, and a prize level's unlocked-world menu, tapped as a player would.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/scene/CanvasViewport.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/config/Configs.h"
#include "game/entities/Contexts.h"
#include "game/menu/BreadcrumbView.h"
#include "game/menu/NextLevelMenuView.h"
#include "game/menu/NoAdsMenuView.h"
#include "game/menu/PrizeProgressView.h"
#include "game/menu/StartMenuView.h"
#include "game/menu/UnlockedNewWorldMenuView.h"
#include "game/menu/WorldMenuView.h"
#include "game/world/WorldsConstants.h"
#include "tools/lab/Autoplay.h"
#include "tools/lab/HeadlessGame.h"

namespace {

using namespace Brindlewood;
using namespace Brindlewood::Tessellon;
using Tessellon::Lab::Autoplay;
using Tessellon::Lab::AutoplayOptions;
using Tessellon::Lab::HeadlessGame;

constexpr double kFrame = 1.0 / 60.0;

// With TESSELLON_PICTURES set, the menus are saved there to be looked at.
void Picture(HeadlessGame& game, const char* name) {
    const char* folder = std::getenv("TESSELLON_PICTURES");
    if (folder == nullptr) {
        return;
    }
    // Draw comes before SavePng so that the file shows the menus as they stand now; with the
    // variable unset neither runs.
    game.Draw();
    game.SavePng(std::filesystem::path(folder) / name);
}

void RunFor(HeadlessGame& game, double seconds) {
    // The end is fixed before the loop and whole frames run until it is reached, so 0.1 s is about
    // six frames and the last may pass the end by a fraction of one.
    const double end = game.time() + seconds;
    while (game.time() < end) {
        game.RunFrame(kFrame);
    }
}

// A finger on the button's middle, lifted a moment later; frames run until the click has gone
// through the game's step.
void Tap(HeadlessGame& game, Engine::SceneObject& root, const char* path) {
    Engine::SceneObject* object = root.FindChild(path);
    // ASSERT_NE returns from Tap alone, so after a missing button the calling test carries on
    // without the tap.
    ASSERT_NE(object, nullptr) << path;
    // The rectangle is in canvas units while input takes screen positions, so the middle goes
    // through the viewport fitted to the current screen size. A button at x 100 with width 40 is
    // tapped at canvas x 120.
    const Engine::Rect r = object->GetBehaviour<Engine::Button>()->targetGraphic()->canvasRect();
    const Engine::Screen& screen = game.services().screen;
    const Engine::Vector2 at =
        Engine::CanvasViewport::Fit(static_cast<float>(screen.width()),
                                    static_cast<float>(screen.height()))
            .CanvasToTarget(Engine::Vector2{r.x + r.width / 2, r.y + r.height / 2});
    // The finger goes down 0.001 s from now and lifts about 0.05 s later. The 0.1 s run after it
    // covers both and leaves some frames for the click to act; a much shorter run could return
    // with the button still held.
    game.input().Tap(game.time() + 0.001, at, 0.05);
    RunFor(game, 0.1);
}

// Needs an entity in the group that holds the component get reads. View is named at each call
// because it cannot be deduced from a lambda; the lambda must capture nothing to convert to the
// function pointer.
template <class View>
View& Single(HeadlessGame& game, const Engine::Matcher& matcher, View* (*get)(GameEntity*)) {
    return *get(game.contexts().game.GetGroup(matcher).GetSingleEntity());
}

StartMenuView& StartMenu(HeadlessGame& game) {
    return Single<StartMenuView>(game, GameMatcher::StartMenuView(),
                                 [](GameEntity* e) { return e->startMenuView().value; });
}
WorldMenuView& WorldMenu(HeadlessGame& game) {
    return Single<WorldMenuView>(game, GameMatcher::WorldMenuView(),
                                 [](GameEntity* e) { return e->worldMenuView().value; });
}
Engine::SceneObject& NoAdsMenu(HeadlessGame& game) {
    return game.contexts()
        .game.GetGroup(GameMatcher::NoAdsMenuView())
        .GetSingleEntity()
        ->noAdsMenuView()
        .value->object();
}
NextLevelMenuView& NextLevelMenu(HeadlessGame& game) {
    return Single<NextLevelMenuView>(game, GameMatcher::NextLevelMenu(),
                                     [](GameEntity* e) { return e->nextLevelMenu().view; });
}
UnlockedNewWorldMenuView& UnlockedWorldMenu(HeadlessGame& game) {
    return Single<UnlockedNewWorldMenuView>(
        game, GameMatcher::UnlockedNewWorldView(),
        [](GameEntity* e) { return e->unlockedNewWorldView().value; });
}
PrizeProgressView& PrizeProgress(HeadlessGame& game) {
    return Single<PrizeProgressView>(game, GameMatcher::PrizeProgressView(),
                                     [](GameEntity* e) { return e->prizeProgressView().value; });
}

// Gives the zero-based place in the row, or -1 when none is filled. Several filled ones fail the
// test and the last of them is returned.
int FilledBreadcrumb(HeadlessGame& game) {
    int filled = -1;
    const auto& row = PrizeProgress(game).breadcrumbs();
    for (size_t i = 0; i < row.size(); ++i) {
        if (row[i]->isFilled()) {
            EXPECT_EQ(filled, -1) << "a single breadcrumb is filled";
            filled = static_cast<int>(i);
        }
    }
    return filled;
}

TEST(WorldsFlow, TheStartMenuOpensAndClosesTheWorldAndNoAdsMenusThenPlayStartsTheTutorial) {
    HeadlessGame game({});
    // The menu views are looked up through their entities, so a few frames must run first to
    // create them.
    RunFor(game, 0.1);
    // These references serve the whole test: opening and closing switches the active flag, which
    // activeSelf reads, and the objects stay.
    Engine::SceneObject& start = StartMenu(game).object();
    Engine::SceneObject& worlds = WorldMenu(game).object();
    Engine::SceneObject& noAds = NoAdsMenu(game);
    ASSERT_TRUE(start.activeSelf()) << "shown from the first frame";
    EXPECT_FALSE(worlds.activeSelf());
    EXPECT_FALSE(noAds.activeSelf());
    Picture(game, "start_menu.png");

    Tap(game, start, "Worlds");
    EXPECT_FALSE(start.activeSelf());
    ASSERT_TRUE(worlds.activeSelf());
    EXPECT_EQ(worlds.FindChild("Current World")->GetBehaviour<Engine::Label>()->text(),
              "Starfield");
    // The row itself is kept across pages while its buttons are fetched anew through child: four
    // worlds, three to a page, give three buttons and then one.
    Engine::SceneObject& buttons = *worlds.FindChild("Buttons");
    ASSERT_EQ(buttons.childCount(), 3);
    // The current world is not tapped again; the others are not owned yet.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(buttons.child(i).GetBehaviour<Engine::Button>()->interactable()) << i;
        EXPECT_EQ(buttons.child(i).FindChild("Lock")->activeSelf(), i > 0) << i;
    }
    EXPECT_FALSE(worlds.FindChild("Left")->activeSelf());
    EXPECT_TRUE(worlds.FindChild("Right")->activeSelf()) << "a fourth world on the next page";
    Picture(game, "world_menu.png");
    Tap(game, worlds, "Right");
    ASSERT_EQ(buttons.childCount(), 1);
    EXPECT_TRUE(buttons.child(0).FindChild("Lock")->activeSelf());
    EXPECT_TRUE(worlds.FindChild("Left")->activeSelf());
    EXPECT_FALSE(worlds.FindChild("Right")->activeSelf());
    Tap(game, worlds, "Left");
    EXPECT_EQ(buttons.childCount(), 3);

    Tap(game, worlds, "Close");
    EXPECT_TRUE(start.activeSelf());
    EXPECT_FALSE(worlds.activeSelf());

    Tap(game, start, "No Ads");
    EXPECT_FALSE(start.activeSelf());
    ASSERT_TRUE(noAds.activeSelf());
    Picture(game, "no_ads_menu.png");
    Tap(game, noAds, "Close");
    EXPECT_TRUE(start.activeSelf());
    EXPECT_FALSE(noAds.activeSelf());

    Tap(game, start, "Play");
    EXPECT_FALSE(start.activeSelf()) << "gone for good";
    EXPECT_TRUE(game.contexts().game.isTutorial());
    EXPECT_FALSE(game.contexts().game.hasUnlockedNewWorld());
}

TEST(WorldsFlow, ThePrizeLevelOffersTheNextWorldAndAClaimMakesItCurrent) {
    AutoplayOptions options;
    options.level = 2;
    Autoplay run(options);
    run.Run();
    HeadlessGame& game = run.game();
    GameContext& context = game.contexts().game;
    const int interval = context.gameConfig().value->prizeLevelInterval;
    // Stops the test if the config changes, since level 2 is an ordinary level and level 3 a prize
    // level only with an interval of 3.
    ASSERT_EQ(interval, 3) << "the levels below are worked out for a prize every third level";

    // Level 2 finished: the next-level menu, the marker moving to breadcrumb 2.
    NextLevelMenuView& next = NextLevelMenu(game);
    ASSERT_TRUE(next.object().activeSelf());
    EXPECT_EQ(next.object().FindChild("Stage Clear")->GetBehaviour<Engine::Label>()->text(),
              "STAGE 2 CLEAR!");
    // The marker takes time to arrive, so the breadcrumb is read after a second. Index 2 is the
    // third in the row.
    RunFor(game, 1.0);
    EXPECT_EQ(FilledBreadcrumb(game), 2);
    Picture(game, "next_level_menu.png");

    // Level 3, the prize level: the reveal first.
    run.ClearEnding();
    // The ending that stopped the first Run is cleared before this tap, so that the Run below
    // plays on to the end of level 3.
    Tap(game, next.object(), "Play");
    EXPECT_FALSE(next.object().activeSelf());
    run.Run();
    UnlockedNewWorldMenuView& prize = UnlockedWorldMenu(game);
    ASSERT_TRUE(prize.object().activeSelf());
    EXPECT_FALSE(next.object().activeSelf());
    EXPECT_EQ(context.unlockedNewWorld().worldName, "embers");
    // Time for the reveal to play out: the chest and the skip group's alpha are checked in their
    // final state, and Claim is tapped after that.
    RunFor(game, 4.0);
    EXPECT_FALSE(prize.object().FindChild("Chest")->activeSelf()) << "the chest burst";
    EXPECT_FLOAT_EQ(prize.fields().skipButtonGroup->alpha(), 1.0f) << "the reveal is over";
    EXPECT_EQ(prize.object().FindChild("World Name")->GetBehaviour<Engine::Label>()->text(),
              "Embers");
    Picture(game, "unlocked_world_menu.png");

    Tap(game, prize.object(), "Claim");
    EXPECT_FALSE(prize.object().activeSelf());
    EXPECT_TRUE(next.object().activeSelf());
    EXPECT_EQ(FilledBreadcrumb(game), -1) << "a prize level fills no breadcrumb";
    EXPECT_FALSE(context.hasUnlockedNewWorld());
    EXPECT_EQ(context.currentWorld().name, "embers");
    EXPECT_TRUE(context.unlockedWorlds().worldNames.contains("embers"));
    const Engine::KeyValueStore& store = game.services().store;
    EXPECT_EQ(store.GetString(WorldsConstants::CurrentWorld), "embers");
    // Compared as exact text, so the order of names matters: embers stands first though starfield
    // was owned before it.
    EXPECT_EQ(store.GetString(WorldsConstants::UnlockedWorlds),
              R"({"worldNames":["embers","starfield"]})");
    auto sceneries = context.GetGroup(GameMatcher::WorldView());
    // One scenery in the group means the starfield's was removed when embers replaced it, not left
    // beside it.
    ASSERT_EQ(sceneries.count(), 1);
    EXPECT_EQ(sceneries.GetSingleEntity()->worldView().value->name(), "Embers Scenery");
}

}  // namespace

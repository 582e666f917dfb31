/*
 * Drives the shipped menus without a window and checks what a player would see after button
 * presses and finished levels. The fixture builds the menus into a scene, registers the menu and
 * world systems, and steps them through a frame loop at 60 frames a second. A test presses a
 * button or raises the level-finished flag, runs frames so that the systems turn it into commands,
 * signals and view changes, then reads the views back through the game context. Sound commands
 * outlast the frame that made them, so tests that collect them clear the command context first.
 */
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <set>
#include <gtest/gtest.h>

#include "engine/runtime/HeadlessServices.h"
#include "engine/core/Time.h"
#include "engine/ecs/EntityLink.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIImage.h"
#include "game/actions/CleanupActionsSystem.h"
#include "game/actions/CleanupSignalsSystem.h"
#include "game/actions/UpdateWaitSystem.h"
#include "game/entities/EventSystems.h"
#include "game/menu/BreadcrumbView.h"
#include "game/menu/LevelFinishedMenuSystems.h"
#include "game/menu/NextLevelMenuView.h"
#include "game/menu/NoAdsMenuView.h"
#include "game/menu/PrizeProgressView.h"
#include "game/menu/StartMenuSystems.h"
#include "game/menu/StartMenuView.h"
#include "game/menu/UnlockedNewWorldMenuView.h"
#include "game/menu/WorldButtonView.h"
#include "game/menu/WorldMenuView.h"
#include "game/scene/Menus.h"
#include "game/time/UpdateRealTimeSystem.h"
#include "game/world/WorldSystems.h"
#include "tests/game/support/Fixture.h"

using namespace TestSupport;

namespace {

Tessellon::WorldConfig World(const char* name, const char* displayName) {
    return {name, displayName, nullptr, nullptr, false, false};
}

// The shipped menus on a canvas with the menu and world systems, run as the pipeline runs them,
// then the listeners and the end-of-frame cleanup. A prize every fourth level.
class Menus : public GameFixture, public ::testing::Test {
protected:
    // The order matters: the prize interval and the world list are set before the menus are built
    // from them, and the systems are initialized only once the views and a current level exist.
    // The frame at the end lets the start menu appear, so each test begins with it on screen.
    Menus() {
        records.game.prizeLevelInterval = 4;
        game.SetWorldsConfig(&worlds);
        scene.Load([&] {
            scene.CreateObject("Main Camera").AddBehaviour<Engine::Camera>();
            Engine::SceneObject& canvas = scene.CreateObject("Canvas");
            canvas.AddBehaviour<Engine::Canvas>();
            BuildMenus(canvas, worlds, contexts);
        });
        game.ReplaceCurrentLevel(1);
        // The click handlers come before the systems that show and hide menus, so a single frame
        // takes a click all the way to the swapped menus.
        systems.Add<HandleClickStartButtonSystem>(contexts);
        systems.Add<HandleClickWorldButtonSystem>(contexts);
        systems.Add<HandleClickCloseWorldMenuButtonSystem>(contexts);
        systems.Add<HandleClickNoAdsButtonSystem>(contexts);
        systems.Add<HandleClickCloseNoAdsMenuButtonSystem>(contexts);
        systems.Add<HandleClickClaimUnlockedWorldSystem>(contexts);
        systems.Add<HandleClickSkipUnlockedWorldSystem>(contexts);
        systems.Add<UpdateRealTimeSystem>(contexts, services.time);
        systems.Add<UpdateWaitSystem>(contexts);
        systems.Add<InitWorldSystem>(contexts, services.store);
        systems.Add<InitUnlockedWorldsSystem>(contexts, services.store);
        systems.Add<InitWorldButtonDataSystem>(contexts);
        systems.Add<UnlockNewWorldSystem>(contexts);
        systems.Add<StartWaitForLevelFinishedMenuSystem>(contexts);
        systems.Add<SelectWorldSystem>(contexts);
        systems.Add<ClaimUnlockedWorldSystem>(contexts);
        systems.Add<ShowStartMenuSystem>(contexts);
        systems.Add<HideStartMenuSystem>(contexts);
        systems.Add<ShowLevelFinishedMenuSystem>(contexts);
        systems.Add<HideNextLevelMenuSystem>(contexts);
        systems.Add<HideUnlockedNewWorldMenuSystem>(contexts);
        systems.Add<InitPrizeProgressViewSystem>(contexts);
        systems.Add<GameEventSystems>(contexts);
        systems.Add<CleanupActionsSystem>(contexts);
        systems.Add<CleanupSignalsSystem>(contexts);
        // Signals are counted between Execute and Cleanup, because the cleanup systems end the
        // frame and a count taken after RunFrame would come too late.
        loop.SetGameStep([this] {
            systems.Execute();
            CountSignals();
            systems.Cleanup();
        });
        systems.Initialize();
        Frame();
    }

    void Frame() { loop.RunFrame(1.0f / 60.0f); }
    // Runs whole frames until at least the given time has passed, so it can overshoot by about a
    // frame. Callers keep a margin of 0.1 s or more around the moment they test.
    void RunFor(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            Frame();
        }
    }
    // Adds up over frames: a signal present in two frames counts twice, which lets a test prove
    // that it was raised for one frame only.
    void CountSignals() {
        shownSignals += contexts.signal.GetGroup(SignalMatcher::ShowLevelFinishedMenu()).count();
    }
    // Finds a view through the one entity that carries it. The result is dereferenced unchecked,
    // so the matcher must match an entity with a view. T has to be spelled out by the callers,
    // since it can't be deduced from a lambda that still has to convert to a function pointer; for
    // the same reason the lambdas capture nothing.
    template <class T>
    T& View(const Engine::Matcher& matcher, T* (*get)(GameEntity*)) {
        return *get(game.GetGroup(matcher).GetSingleEntity());
    }
    Engine::SceneObject& StartMenu() {
        return View<StartMenuView>(GameMatcher::StartMenuView(),
                                   [](GameEntity* e) { return e->startMenuView().value; })
            .object();
    }
    WorldMenuView& WorldMenu() {
        return View<WorldMenuView>(GameMatcher::WorldMenuView(),
                                   [](GameEntity* e) { return e->worldMenuView().value; });
    }
    Engine::SceneObject& NoAdsMenu() {
        return View<NoAdsMenuView>(GameMatcher::NoAdsMenuView(),
                                   [](GameEntity* e) { return e->noAdsMenuView().value; })
            .object();
    }
    Engine::SceneObject& NextLevelMenu() {
        return View<NextLevelMenuView>(GameMatcher::NextLevelMenu(),
                                       [](GameEntity* e) { return e->nextLevelMenu().view; })
            .object();
    }
    UnlockedNewWorldMenuView& UnlockedWorldMenu() {
        return View<UnlockedNewWorldMenuView>(
            GameMatcher::UnlockedNewWorldView(),
            [](GameEntity* e) { return e->unlockedNewWorldView().value; });
    }
    PrizeProgressView& PrizeProgress() {
        return View<PrizeProgressView>(GameMatcher::PrizeProgressView(),
                                       [](GameEntity* e) { return e->prizeProgressView().value; });
    }
    // Index of the lit breadcrumb, or -1 when none is lit. A second lit one fails the test through
    // the expectation inside the loop, and the later index is returned.
    int Filled() {
        int filled = -1;
        const auto& row = PrizeProgress().breadcrumbs();
        for (size_t i = 0; i < row.size(); ++i) {
            if (row[i]->isFilled()) {
                EXPECT_EQ(filled, -1) << "one breadcrumb at most";
                filled = static_cast<int>(i);
            }
        }
        return filled;
    }
    // Returns what the button reports for the click, so a test can assert that the press was
    // accepted. The effect on the menus shows only after the systems have run.
    static bool Click(Engine::SceneObject& menu, const char* path) {
        return menu.FindChild(path)->GetBehaviour<Engine::Button>()->Click();
    }
    int Commands(const Engine::Matcher& matcher) {
        return contexts.command.GetGroup(matcher).count();
    }
    // Keeps the flag up for exactly one frame. Lowering it again is what lets the next call raise
    // it as a new finish.
    void FinishLevel(int level) {
        game.ReplaceCurrentLevel(level);
        game.isLevelFinished(true);
        Frame();
        game.isLevelFinished(false);
    }

    // Declaration order carries the lifetimes: the scene is built on the services and the loop on
    // the scene, and they are torn down in reverse. The first world, starfield, is the one owned
    // and current at the start.
    Tessellon::WorldsConfig worlds{{World("starfield", "Starfield"), World("embers", "Embers"),
                                    World("deep_sea", "Deep Sea")}};
    Engine::HeadlessServices services;
    Engine::Scene scene{services};
    Engine::FrameLoop loop{scene};
    Engine::Systems systems;
    int shownSignals = 0;
};

TEST_F(Menus, TheStartMenuSwapsWithTheWorldAndNoAdsMenusAndBack) {
    ASSERT_TRUE(StartMenu().activeSelf()) << "shown from the first frame";
    struct Step {
        Engine::SceneObject* menu;
        const char* button;
        bool start, worlds, noAds;
    };
    // The steps build on each other: each starts from the menu the step before has left open, so
    // they can't be reordered or run alone.
    const Step steps[] = {
        {&StartMenu(), "Worlds", false, true, false},
        {&WorldMenu().object(), "Close", true, false, false},
        {&StartMenu(), "No Ads", false, false, true},
        {&NoAdsMenu(), "Close", true, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.button);
        ASSERT_TRUE(Click(*step.menu, step.button));
        Frame();
        EXPECT_EQ(StartMenu().activeSelf(), step.start);
        EXPECT_EQ(WorldMenu().object().activeSelf(), step.worlds);
        EXPECT_EQ(NoAdsMenu().activeSelf(), step.noAds);
    }
}

TEST_F(Menus, TheLevelFinishedMenusAreLinkedToTheirEntitiesAndTheOthersAreNot) {
    struct Case {
        const char* menu;
        Engine::SceneObject* object;
        Engine::Matcher matcher;
        bool linked;
    };
    const Case cases[] = {
        {"start", &StartMenu(), GameMatcher::StartMenuView(), false},
        {"worlds", &WorldMenu().object(), GameMatcher::WorldMenuView(), false},
        {"no ads", &NoAdsMenu(), GameMatcher::NoAdsMenuView(), false},
        {"next level", &NextLevelMenu(), GameMatcher::NextLevelMenu(), true},
        {"unlocked world", &UnlockedWorldMenu().object(), GameMatcher::UnlockedNewWorldView(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        const Engine::EntityLink* link = c.object->GetEntityLink();
        // A missing link and a link that isn't attached both count as not linked. When a link is
        // expected, this assertion also guards the dereference below.
        ASSERT_EQ(link != nullptr && link->isLinked(), c.linked);
        if (c.linked) {
            EXPECT_EQ(link->entity(), game.GetGroup(c.matcher).GetSingleEntity());
        }
    }
}

TEST_F(Menus, PlayStartsTheTutorialOnAFirstRunElseTheNextLevelOncePerFrame) {
    for (const bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial);
        game.isTutorial(tutorial);
        // The pass before has hidden the menu, so it is shown again by hand.
        StartMenu().SetActive(true);
        Click(StartMenu(), "Play");
        // The second press in the same frame must not add a second command.
        Click(StartMenu(), "Play");
        // Runs the two halves of a frame by hand, so that the commands can be counted before the
        // cleanup.
        systems.Execute();
        EXPECT_EQ(Commands(CommandMatcher::StartTutorial()), tutorial ? 1 : 0);
        EXPECT_EQ(Commands(CommandMatcher::LoadNextLevel()), tutorial ? 0 : 1);
        EXPECT_EQ(Commands(CommandMatcher::HideStartMenu()), 0) << "carried out at once";
        systems.Cleanup();
        EXPECT_FALSE(StartMenu().activeSelf());
        // Leaves no command of this pass behind, as the next one expects a count of zero for the
        // other kind.
        contexts.command.DestroyAllEntities();
    }
}

TEST_F(Menus, WorldPagesShowTheirButtonsAndOnlyTheArrowsThatLeadSomewhere) {
    // The view is fed directly, without frames between the calls, so a page has to be rebuilt
    // within the call itself.
    WorldMenuView& menu = WorldMenu();
    Engine::SceneObject& buttons = *menu.object().FindChild("Buttons");
    auto arrows = [&] {
        return std::pair(menu.object().FindChild("Left")->activeSelf(),
                         menu.object().FindChild("Right")->activeSelf());
    };
    std::vector<WorldButtonData> seven;
    for (int i = 0; i < 7; ++i) {
        // Appended rather than "World " + number: GCC 12 at -O3 warns wrongly (-Wrestrict)
        // about a literal put in front of a temporary string.
        const std::string number = std::to_string(i);
        seven.emplace_back(std::string("w").append(number), std::string("World ").append(number),
                           nullptr, true);
    }
    // Seven worlds at three to a page make pages of 3, 3 and 1. The left arrow is missing on the
    // first page and the right one on the last.
    menu.OnWorldMenuData(nullptr, seven);
    EXPECT_EQ(buttons.childCount(), 3);
    EXPECT_EQ(arrows(), std::pair(false, true));
    menu.ShowNextPage();
    EXPECT_EQ(buttons.childCount(), 3);
    EXPECT_EQ(arrows(), std::pair(true, true));
    menu.ShowNextPage();
    EXPECT_EQ(buttons.childCount(), 1);
    EXPECT_EQ(arrows(), std::pair(true, false));
    menu.ShowNextPage();
    EXPECT_EQ(buttons.childCount(), 1) << "past the list the last page stays";

    menu.ShowPreviousPage();
    menu.ShowPreviousPage();
    // One call more than needed: from page 2 the first two lead to 1 and 0, and the third must
    // stay at 0 instead of going negative.
    menu.ShowPreviousPage();
    EXPECT_EQ(menu.selectedPageIndex(), 0);
    menu.OnWorldMenuData(nullptr, {seven.begin(), seven.begin() + 3});
    EXPECT_EQ(buttons.childCount(), 3);
    EXPECT_EQ(arrows(), std::pair(false, false)) << "one page";
}

TEST_F(Menus, TheCurrentWorldIsWhiteAnOwnedOneTappableALockedOneTintedAndLocked) {
    game.ReplaceUnlockedWorlds({"starfield", "embers"});
    // The button data was already built when the fixture was initialized, with the worlds owned
    // then. Running the system again rebuilds it, and the frame after it brings the new data to
    // the view.
    InitWorldButtonDataSystem(contexts).Initialize();
    Frame();
    WorldMenuView& menu = WorldMenu();
    Engine::SceneObject& buttons = *menu.object().FindChild("Buttons");
    ASSERT_EQ(buttons.childCount(), 3);
    struct Expected {
        bool interactable;
        bool locked;
    };
    // In the order of the world list: starfield is current and can't be chosen again, embers is
    // owned and can be, deep_sea is locked. Not being tappable therefore doesn't imply a lock.
    const Expected expected[] = {{false, false}, {true, false}, {false, true}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        WorldButtonView& view = *buttons.child(i).GetBehaviour<WorldButtonView>();
        EXPECT_EQ(view.fields().button->interactable(), expected[i].interactable);
        EXPECT_EQ(view.fields().lockIcon->object().activeSelf(), expected[i].locked);
        const Engine::Color tint = i == 0   ? Engine::Color::White()
                                   : i == 1 ? view.fields().unlockedTint
                                            : view.fields().lockedTint;
        EXPECT_EQ(view.fields().outline->color(), tint);
        EXPECT_EQ(view.fields().icon->color(), tint);
    }
    EXPECT_EQ(menu.object().FindChild("Current World")->GetBehaviour<Engine::Label>()->text(),
              "Starfield");

    // Choosing Embers: current at once, the menu redrawn in the same frame.
    Click(StartMenu(), "Worlds");
    Frame();
    // The buttons are looked up again through their parent after each frame rather than kept,
    // since a redraw may replace them.
    ASSERT_TRUE(buttons.child(1).GetBehaviour<Engine::Button>()->Click());
    Frame();
    EXPECT_EQ(game.currentWorld().name, "embers");
    EXPECT_EQ(menu.object().FindChild("Current World")->GetBehaviour<Engine::Label>()->text(),
              "Embers");
    EXPECT_TRUE(buttons.child(0).GetBehaviour<Engine::Button>()->interactable());
    EXPECT_FALSE(buttons.child(1).GetBehaviour<Engine::Button>()->interactable());

    // A current world that isn't in the list leaves the label empty instead of keeping the last
    // name.
    game.ReplaceCurrentWorld("nowhere");
    Frame();
    EXPECT_EQ(menu.object().FindChild("Current World")->GetBehaviour<Engine::Label>()->text(), "");
}

TEST_F(Menus, OwnedWorldsAndTheNextPrizeAreNamedTheWorldsAfterItOnlyLocked) {
    struct Case {
        std::set<std::string> owned;
        std::vector<std::string> captions;
    };
    // The next prize is the first world in list order that isn't owned. With starfield and
    // deep_sea owned that is embers, in the middle of the list, so nothing is left to be called
    // LOCKED. With starfield alone, embers is the prize and deep_sea stays unnamed.
    const Case cases[] = {
        {{"starfield"}, {"Starfield", "Embers", "LOCKED"}},
        {{"starfield", "embers"}, {"Starfield", "Embers", "Deep Sea"}},
        {{"starfield", "deep_sea"}, {"Starfield", "Embers", "Deep Sea"}},
    };
    for (const Case& c : cases) {
        game.ReplaceUnlockedWorlds(c.owned);
        InitWorldButtonDataSystem(contexts).Initialize();
        Frame();
        Engine::SceneObject& buttons = *WorldMenu().object().FindChild("Buttons");
        ASSERT_EQ(buttons.childCount(), 3);
        for (int i = 0; i < 3; ++i) {
            WorldButtonView& view = *buttons.child(i).GetBehaviour<WorldButtonView>();
            EXPECT_EQ(view.fields().caption->text(), c.captions[static_cast<size_t>(i)])
                << c.owned.size() << " owned, button " << i;
            // The lock follows ownership alone, so the next prize shows its name and a lock
            // together.
            const char* names[] = {"starfield", "embers", "deep_sea"};
            EXPECT_EQ(view.fields().lockIcon->object().activeSelf(), !c.owned.contains(names[i]))
                << "a lock on every world not owned, button " << i;
        }
    }
}

TEST_F(Menus, AfterAFinishTheMarkerStepsOnAndAPrizeLevelShowsTheRevealFirst) {
    ASSERT_EQ(PrizeProgress().breadcrumbs().size(), 4u);
    EXPECT_FALSE(NextLevelMenu().activeSelf());
    EXPECT_FALSE(UnlockedWorldMenu().object().activeSelf());
    struct Case {
        int level;
        int from, to;
    };
    // With a prize every fourth level the marker moves from (level - 1) % 4 to level % 4: level 5
    // goes from 0 to 1, level 7 from 2 to 3. Level 8 would wrap to 0 and is the prize level tested
    // after the loop.
    for (const Case c : {Case{5, 0, 1}, Case{7, 2, 3}}) {
        SCOPED_TRACE(c.level);
        shownSignals = 0;
        FinishLevel(c.level);
        // The finishing frame and a possible extra frame add about 0.03 s, well inside the 0.1 s
        // left before the menu is due. The next 0.2 s then cross that moment while the marker is
        // still on its old place.
        RunFor(records.levelComplete.levelCompleteDuration - 0.1f);
        EXPECT_FALSE(NextLevelMenu().activeSelf()) << "the tiles explode first";
        RunFor(0.2f);
        ASSERT_TRUE(NextLevelMenu().activeSelf());
        EXPECT_EQ(NextLevelMenu().FindChild("Stage Clear")->GetBehaviour<Engine::Label>()->text(),
                  "STAGE " + std::to_string(c.level) + " CLEAR!");
        EXPECT_EQ(Filled(), c.from);
        RunFor(1.0f);
        EXPECT_EQ(Filled(), c.to);
        EXPECT_EQ(shownSignals, 1);
        EXPECT_FALSE(UnlockedWorldMenu().object().activeSelf());
        // Announces the next level by hand, which puts the menu away before the next case.
        contexts.command.CreateEntity()->isLoadNextLevel(true);
        contexts.signal.CreateEntity()->isLoadNextLevel(true);
        Frame();
        EXPECT_FALSE(NextLevelMenu().activeSelf());
        contexts.command.DestroyAllEntities();
    }

    shownSignals = 0;
    // A multiple of the interval: the reveal takes the place of the next-level menu, which has to
    // wait for a claim or a skip.
    FinishLevel(8);
    RunFor(records.levelComplete.levelCompleteDuration + 0.1f);
    ASSERT_TRUE(UnlockedWorldMenu().object().activeSelf());
    EXPECT_FALSE(NextLevelMenu().activeSelf());
    EXPECT_EQ(
        UnlockedWorldMenu().object().FindChild("World Name")->GetBehaviour<Engine::Label>()->text(),
        "Embers");
    // The reveal: the chest shakes, bursts with a drum roll, then the world comes in with a
    // coin and the texts and buttons fade in.
    const UnlockedNewWorldMenuView::Fields& reveal = UnlockedWorldMenu().fields();
    // Drops the sounds asked for before this point, so that the list holds only those of the
    // reveal.
    contexts.command.DestroyAllEntities();
    std::vector<std::string> sounds;
    bool chestGoneBeforeDrumRoll = false;
    // 300 frames are 5 s, enough for the whole reveal to play out.
    for (int frame = 0; frame < 300; ++frame) {
        Frame();
        for (CommandEntity* e :
             contexts.command.GetGroup(CommandMatcher::PlaySfx()).GetEntities()) {
            // The chest is checked at the first sound only, since by the end of the reveal it
            // would be gone in either order.
            if (sounds.empty()) {
                chestGoneBeforeDrumRoll = !reveal.chestIcon->object().activeSelf();
            }
            sounds.push_back(e->playSfx().name);
            // The command would still be there in the next frame and be recorded again.
            e->Destroy();
        }
    }
    EXPECT_EQ(sounds, (std::vector<std::string>{"scoring", "coin2"}));
    EXPECT_TRUE(chestGoneBeforeDrumRoll);
    EXPECT_FLOAT_EQ(reveal.worldButton->object().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(reveal.skipButtonGroup->alpha(), 1.0f);
    ASSERT_TRUE(UnlockedWorldMenu().fields().worldButton->Click()) << "the icon claims as well";
    Frame();
    // Two frames are allowed for the claim to close the reveal and for the next-level menu to
    // follow.
    Frame();
    EXPECT_FALSE(UnlockedWorldMenu().object().activeSelf());
    EXPECT_TRUE(NextLevelMenu().activeSelf());
    EXPECT_EQ(Filled(), -1);
    // One signal for the reveal and one for the next-level menu after it.
    EXPECT_EQ(shownSignals, 2);
    EXPECT_FALSE(game.hasUnlockedNewWorld());
    // A claimed world becomes the current one at once, without a visit to the world menu.
    EXPECT_EQ(game.currentWorld().name, "embers");
}

TEST_F(Menus, APrizeLevelShowsNoBreadcrumbEvenAfterPlayWasTappedMidAnimation) {
    FinishLevel(7);
    RunFor(records.levelComplete.levelCompleteDuration + 0.1f);
    ASSERT_TRUE(NextLevelMenu().activeSelf());
    // The step of the marker is still pending here. It must not survive the hidden menu and light
    // a breadcrumb when the menu returns after level 8.
    ASSERT_TRUE(Click(NextLevelMenu(), "Play"));  // before the marker has stepped on
    contexts.signal.CreateEntity()->isLoadNextLevel(true);
    Frame();
    ASSERT_FALSE(NextLevelMenu().activeSelf());
    contexts.command.DestroyAllEntities();

    FinishLevel(8);
    RunFor(records.levelComplete.levelCompleteDuration + 0.1f);
    ASSERT_TRUE(UnlockedWorldMenu().fields().skipButton->Click());
    Frame();
    Frame();
    ASSERT_TRUE(NextLevelMenu().activeSelf());
    // 90 frames are 1.5 s, longer than the second in which the marker steps on after an ordinary
    // level. Checking each frame also catches a breadcrumb that lights up only briefly.
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
        ASSERT_EQ(Filled(), -1) << "frame " << frame;
    }
}

TEST_F(Menus, AnEarlyClaimOrSkipStopsTheRevealAndItsSounds) {
    for (const bool claim : {false, true}) {
        SCOPED_TRACE(claim ? "claim" : "skip");
        // Both levels are multiples of 4 and bring up the reveal. The skip goes first, at level 4,
        // and the claim follows at level 8.
        FinishLevel(claim ? 8 : 4);
        RunFor(records.levelComplete.levelCompleteDuration + 0.1f);
        ASSERT_TRUE(UnlockedWorldMenu().object().activeSelf());
        contexts.command.DestroyAllEntities();
        const UnlockedNewWorldMenuView::Fields& reveal = UnlockedWorldMenu().fields();
        // Pressed about 0.1 s into the reveal, before its first sound. The 5 s that follow would
        // be enough for the drum roll if the reveal went on unseen.
        ASSERT_TRUE((claim ? reveal.claimButton : reveal.skipButton)->Click());
        std::vector<std::string> sounds;
        for (int frame = 0; frame < 300; ++frame) {
            Frame();
            for (CommandEntity* e :
                 contexts.command.GetGroup(CommandMatcher::PlaySfx()).GetEntities()) {
                sounds.push_back(e->playSfx().name);
                e->Destroy();
            }
        }
        EXPECT_FALSE(UnlockedWorldMenu().object().activeSelf());
        EXPECT_EQ(sounds, std::vector<std::string>{"coin2"}) << "the next-level menu's only";
        // Hidden by hand, because no next level is loaded between the passes.
        NextLevelMenu().SetActive(false);
        contexts.command.DestroyAllEntities();
    }
}

TEST_F(Menus, ASkipKeepsTheWorldsAndTheSameWorldIsOfferedAtTheNextPrize) {
    for (const int level : {4, 8}) {
        SCOPED_TRACE(level);
        FinishLevel(level);
        RunFor(records.levelComplete.levelCompleteDuration + 0.1f);
        ASSERT_TRUE(UnlockedWorldMenu().object().activeSelf());
        // The offer names embers both times: the skip at level 4 neither grants it nor passes on
        // to deep_sea.
        EXPECT_EQ(game.unlockedNewWorld().worldName, "embers");
        ASSERT_TRUE(UnlockedWorldMenu().fields().skipButton->Click());
        Frame();
        Frame();
        EXPECT_TRUE(NextLevelMenu().activeSelf());
        EXPECT_EQ(game.unlockedWorlds().worldNames, (std::set<std::string>{"starfield"}));
        EXPECT_EQ(game.currentWorld().name, "starfield");
        NextLevelMenu().SetActive(false);
    }
}

}  // namespace

/*
 * Steps two waiting systems by hand and checks when their actions run and in which order. Frame
 * publishes the time and then executes both systems, so each call is one complete game frame.
 * Actions made by Note append a name to a shared list, and that list is what most tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/actions/UpdateWaitSystem.h"
#include "game/actions/WaitThenEnableViewSystem.h"

using namespace Brindlewood::Tessellon;

namespace {

class Waits : public ::testing::Test {
protected:
    Contexts contexts;
    UpdateWaitSystem waits{contexts};
    WaitThenEnableViewSystem viewWaits{contexts};
    std::vector<std::string> ran;
    float now = 0;

    void Frame(float delta) {
        now += delta;
        // Time is replaced before the systems execute, so that they work with this frame's delta
        // and not the last one's.
        contexts.game.ReplaceRealTime(now, delta);
        waits.Execute();
        viewWaits.Execute();
    }
    // The name is captured by value, as the action runs long after the argument is gone.
    std::function<void()> Note(std::string what) {
        return [this, what] { ran.push_back(what); };
    }
};

}  // namespace

TEST_F(Waits, CountsDownByTheFrameDeltaAndRunsTheActionAfterRemovingTheWait) {
    GameEntity* e = contexts.game.CreateEntity();
    // Starts as true, so it turns false only if the action really ran and found the wait already
    // removed.
    bool heldWaitWhenRun = true;
    e->AddWait(0.5f, [&] {
        heldWaitWhenRun = e->hasWait();
        ran.push_back("done");
    });
    Frame(0.2f);
    EXPECT_NEAR(e->wait().secondsRemaining, 0.3f, 1e-6);
    Frame(0.2f);
    EXPECT_NEAR(e->wait().secondsRemaining, 0.1f, 1e-6);
    EXPECT_TRUE(ran.empty());
    // About 0.1 s is left, so this frame overshoots to roughly -0.1. Passing zero is enough to run
    // the action.
    Frame(0.2f);
    EXPECT_EQ(ran, std::vector<std::string>{"done"});
    EXPECT_FALSE(heldWaitWhenRun);
    EXPECT_FALSE(e->hasWait());
}

TEST_F(Waits, ReachingExactlyZeroOrStartingAtZeroRunsTheAction) {
    contexts.game.CreateEntity()->AddWait(0.5f, Note("exact"));
    contexts.game.CreateEntity()->AddWait(0.0f, Note("zero"));
    contexts.game.CreateEntity()->AddWait(-1.0f, nullptr);  // an empty action is fine
    // 0.25 and 0.5 are exact in binary, so two frames bring the first wait to precisely 0, with no
    // rounding to either side.
    Frame(0.25f);
    EXPECT_EQ(ran, std::vector<std::string>{"zero"});
    Frame(0.25f);
    EXPECT_EQ(ran, (std::vector<std::string>{"zero", "exact"}));
}

TEST_F(Waits, ANewWaitFromAnActionIsCountedFromTheNextFrameOnGameEntitiesAndAtOnceOnCommands) {
    GameEntity* g = contexts.game.CreateEntity();
    CommandEntity* c = contexts.command.CreateEntity();
    // In the first frame the game wait runs out and its action adds two more. Command waits are
    // counted after game waits, so the command's 0.1 is used up in that same frame, while the game
    // entity's stays at 0.1 until the next.
    g->AddWait(0.1f, [&] {
        g->AddWait(0.1f, Note("game again"));
        c->AddWait(0.1f, Note("command, same frame"));
    });
    Frame(0.1f);
    EXPECT_EQ(ran, std::vector<std::string>{"command, same frame"});
    EXPECT_NEAR(g->wait().secondsRemaining, 0.1f, 1e-6) << "not counted in the frame it began";
    Frame(0.1f);
    EXPECT_EQ(ran.back(), "game again");
}

TEST_F(Waits, GameWaitsRunBeforeCommandWaitsAndReplacedOrDestroyedWaitsNeverRun) {
    // The command wait is added first, so the expected order comes from the kind of entity and not
    // from the order of creation.
    contexts.command.CreateEntity()->AddWait(0.1f, Note("command"));
    contexts.game.CreateEntity()->AddWait(0.1f, Note("game"));
    GameEntity* replaced = contexts.game.CreateEntity();
    replaced->AddWait(0.1f, Note("replaced"));
    // Replacing swaps both the time and the action: the old action is dropped, and the new one is
    // due after two frames.
    replaced->ReplaceWait(0.2f, Note("replacement"));
    GameEntity* destroyed = contexts.game.CreateEntity();
    destroyed->AddWait(0.1f, Note("destroyed"));
    destroyed->Destroy();
    Frame(0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"game", "command"}));
    Frame(0.1f);
    EXPECT_EQ(ran, (std::vector<std::string>{"game", "command", "replacement"}));
}

TEST_F(Waits, AnActionThatDestroysAnotherWaitingEntityDoesNotBreakTheFrame) {
    GameEntity* victim = contexts.game.CreateEntity();
    // Both waits are due in the same frame. The victim is created first but gets its wait second,
    // and the empty list shows that the destroying action came before it.
    contexts.game.CreateEntity()->AddWait(0.0f, [&] { victim->Destroy(); });
    victim->AddWait(0.0f, Note("victim"));
    Frame(0.1f);
    EXPECT_TRUE(ran.empty());
}

TEST_F(Waits, ViewSwitchesWaitForTheirTimeAndOnlyOnEntitiesWithAViewSwitch) {
    GameEntity* menu = contexts.game.CreateEntity();
    menu->AddViewEnabled(false);
    menu->AddWaitThenEnableView(0.3f, true);
    GameEntity* loose = contexts.game.CreateEntity();
    // This entity has no view switch, so its wait stays at the full 0.1 although 0.4 s pass in
    // all.
    loose->AddWaitThenEnableView(0.1f, true);
    Frame(0.2f);
    EXPECT_FALSE(menu->viewEnabled().isEnabled);
    EXPECT_NEAR(menu->waitThenEnableView().secondsRemaining, 0.1f, 1e-6);
    Frame(0.2f);
    EXPECT_TRUE(menu->viewEnabled().isEnabled);
    EXPECT_FALSE(menu->hasWaitThenEnableView());
    EXPECT_FLOAT_EQ(loose->waitThenEnableView().secondsRemaining, 0.1f) << "never counted";
}

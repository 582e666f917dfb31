/*
 * Checks the debug shortcuts and the debug label. Keys go in through the headless input, and the
 * shortcuts system turns them into a finished level, an erased store or a DebugMultiTap request,
 * which the multi-tap system then turns into touch-down hits on the tiles that are due. Messages
 * take a separate path: they are entities of the meta context, shown on the label by one system
 * and removed by another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "../support/Fixture.h"
#include "engine/input/Input.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Label.h"
#include "game/debug/CleanupDebugSystem.h"
#include "game/debug/DebugLogSystem.h"
#include "game/debug/DebugMultiTapSystem.h"
#include "game/debug/DebugShortcutsSystem.h"
#include "game/debug/DebugView.h"
#include "game/time/BeatUtils.h"

using namespace TestSupport;

namespace {

class DebugTools : public GameFixture, public ::testing::Test {
protected:
    // With the reference at 0, sixteenth n is due at (n - 1) * 0.125 s: 17 at 2.0 s and 19 at 2.25
    // s.
    DebugTools() { game.ReplaceBeatReferenceTime(0.0f); }

    // One frame of input: the keys go down in this frame, or come up after a frame held.
    void Press(Engine::Key key) {
        Engine::Input& input = services.input;
        input.BeginFrame();
        input.KeyPressed(key);
    }
    void Release(Engine::Key key) {
        // Press opens a frame of its own, so the key goes down in one frame and comes up in the
        // next, where the system sees the release.
        Press(key);
        Engine::Input& input = services.input;
        input.BeginFrame();
        input.KeyReleased(key);
    }
    // A tile whose target is due at that sixteenth (at 120 bpm a sixteenth is 0.125 s).
    GameEntity* TileDueAt(int sixteenth) {
        GameEntity* tile = game.CreateEntity();
        // A null view is enough, because the multi-tap asks only whether the tile has one.
        tile->AddTileView(nullptr);
        tile->AddTarget(Target(BeatUtils::GetBeatTimeFromSixteenths(sixteenth), 0, 0));
        return tile;
    }

    Engine::HeadlessServices services;
    DebugShortcutsSystem shortcuts{contexts, services.input, services.store};
    DebugMultiTapSystem multiTap{contexts};
};

}  // namespace

TEST_F(DebugTools, SFinishesTheLevelWhenReleased) {
    Press(Engine::Key::S);
    Tick(shortcuts);
    EXPECT_FALSE(game.isLevelFinished()) << "held down is not enough";
    services.input.BeginFrame();
    services.input.KeyReleased(Engine::Key::S);
    Tick(shortcuts);
    EXPECT_TRUE(game.isLevelFinished());
}

TEST_F(DebugTools, DErasesEverySavedKeyOnDisk) {
    const std::filesystem::path folder = services.store.folder();
    services.store.SetInt("FinishedLevel", 5);
    services.store.SetString("CurrentWorld", "Reef");
    // The keys have to be on disk before the erase, or the fresh store at the end would be empty
    // in any case.
    ASSERT_TRUE(services.store.Save());

    Release(Engine::Key::D);
    Tick(shortcuts);
    EXPECT_TRUE(services.store.Keys().empty());
    // A second store on the same folder reads what was written, not what the first one holds in
    // memory.
    EXPECT_TRUE(Engine::KeyValueStore(folder).Keys().empty()) << "the next start finds nothing";
}

TEST_F(DebugTools, SpaceTapsEveryTileDueInsideItsWindow) {
    // The fixture's window is 100 ms; sixteenth 17 (bar 2) is due at 2.0 s.
    GameEntity* due = TileDueAt(17);
    GameEntity* alsoDue = TileDueAt(17);
    GameEntity* later = TileDueAt(19);  // 2.25 s
    GameEntity* noTile = game.CreateEntity();
    noTile->AddTarget(Target(BeatTime(2, 1, 1), 1, 1));
    // 50 ms after the due moment of sixteenth 17, inside the 100 ms, and 200 ms before that of
    // sixteenth 19.
    At(2.05f);
    // Space acts on the press itself, whereas S waits for the release.
    Press(Engine::Key::Space);
    Tick(shortcuts);
    // Runs after the shortcuts, whose request it consumes; in the other order the request would be
    // left for a later tick.
    Tick(multiTap);
    EXPECT_TRUE(due->isTouchDownHit());
    EXPECT_TRUE(alsoDue->isTouchDownHit());
    EXPECT_FALSE(later->isTouchDownHit());
    EXPECT_FALSE(noTile->isTouchDownHit());
    EXPECT_EQ(game.GetGroup(GameMatcher::DebugMultiTap()).count(), 0) << "the request is used";
}

TEST_F(DebugTools, SpaceWithNothingDueTapsNothing) {
    GameEntity* tile = TileDueAt(17);
    At(1.9f);  // exactly the window's width early: outside
    // The request is made directly, so this test depends on the window alone and not on the
    // keyboard.
    game.CreateEntity()->isDebugMultiTap(true);
    Tick(multiTap);
    EXPECT_FALSE(tile->isTouchDownHit());
}

TEST_F(DebugTools, TheLabelShowsTheFramesLastMessageAndMessagesLiveOneFrame) {
    Engine::Scene scene{services};
    Engine::Label* label = nullptr;
    scene.Load([&] {
        Engine::SceneObject& object = scene.CreateObject("Debug");
        // The label comes first because the view's fields take a pointer to it.
        label = &object.AddBehaviour<Engine::Label>();
        object.AddBehaviour<DebugView>(DebugView::Fields{.label = label}, contexts);
    });
    DebugLogSystem log{contexts};
    CleanupDebugSystem cleanup{contexts};
    contexts.meta.CreateEntity()->AddDebugMessage("first");
    contexts.meta.CreateEntity()->AddDebugMessage("second");
    Tick(log);
    EXPECT_EQ(label->text(), "second");
    // Cleanup belongs after the log system; run before it, the messages would be gone without
    // having been shown.
    Tick(cleanup);
    EXPECT_EQ(contexts.meta.GetGroup(MetaMatcher::DebugMessage()).count(), 0);
    Tick(log);
    EXPECT_EQ(label->text(), "second") << "the label keeps the last text";
}

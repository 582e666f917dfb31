/*
 * Follows the player's worlds from the saved data into the game state and back. The two init
 * systems read the current world and the owned list from a key-value store, repair what does not
 * fit the configured worlds, and put the outcome on game entities. Prize, claim and select then
 * change that state, the save systems write it back when ticked, and the spawn system swaps the
 * scenery to match. The tests set up stored text or game state, run only the systems concerned,
 * and compare the entities, the stored text and the logged errors.
 */
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/KeyValueStore.h"
#include "game/shared/TemperatureView.h"
#include "game/world/WorldSystems.h"
#include "game/world/WorldsConstants.h"
#include "tests/game/support/Fixture.h"

using namespace TestSupport;

namespace {

// Takes the log over for as long as it lives and puts the previous sink back at the end of its
// scope. Inside a loop each case therefore starts with an empty list. Lower levels are dropped, so
// tests can demand an exact number of errors without minding other messages.
class LogCapture final : public Engine::ILogSink {
public:
    LogCapture() : _previous(Engine::Log::SetSink(this)) {}
    ~LogCapture() override { Engine::Log::SetSink(_previous); }
    void Write(Engine::LogLevel level, std::string_view message) override {
        if (level == Engine::LogLevel::Error) {
            errors.emplace_back(message);
        }
    }
    // Must stay above _previous: initialising that member installs this sink, and by then the list
    // has to exist.
    std::vector<std::string> errors;

private:
    Engine::ILogSink* _previous;
};

// Uses one name for both text fields and leaves the pointers null and the flags off. The scenery
// test fills in what it needs itself.
Tessellon::WorldConfig World(const char* name) {
    return {name, name, nullptr, nullptr, false, false};
}

// Worlds A, B, C, D and a saved-data folder of the test's own, fresh for each test.
class Worlds : public GameFixture, public ::testing::Test {
protected:
    // Passed by address, so later changes to the list, such as shortening it or setting a prefab,
    // reach the systems.
    Worlds() { game.SetWorldsConfig(&worlds); }

    Engine::KeyValueStore& store() { return services.store; }

    // Both systems are temporaries that read the store as it is now, so a test can store new text
    // and call this again for its next case.
    void Init() {
        InitWorldSystem(contexts, store()).Initialize();
        InitUnlockedWorldsSystem(contexts, store()).Initialize();
    }

    // Comes before the save systems because their initialisers call store(), which returns a part
    // of it. They in turn exist before a test calls Init, and the first tick after it saves what
    // Init set.
    Engine::HeadlessServices services;
    Tessellon::WorldsConfig worlds{{World("A"), World("B"), World("C"), World("D")}};
    SaveCurrentWorldSystem saveCurrent{contexts, store()};
    SaveUnlockedWorldsSystem saveUnlocked{contexts, store()};
};

TEST_F(Worlds, AFirstRunOwnsTheFirstWorldAndSavesBothKeysOnTheFirstFrame) {
    Init();
    EXPECT_EQ(game.currentWorld().name, "A");
    EXPECT_EQ(game.unlockedWorlds().worldNames, (std::set<std::string>{"A"}));
    Tick(saveCurrent);
    Tick(saveUnlocked);
    EXPECT_EQ(store().GetString(WorldsConstants::CurrentWorld), "A");
    EXPECT_EQ(store().GetString(WorldsConstants::UnlockedWorlds), R"({"worldNames":["A"]})");
    // A second store opened on the same folder has only the files to read from, so it shows that
    // the text reached the disk and not just the first store's memory.
    EXPECT_EQ(
        Engine::KeyValueStore(services.store.folder()).GetString(WorldsConstants::UnlockedWorlds),
        R"({"worldNames":["A"]})")
        << "flushed to disk";
}

TEST_F(Worlds, SavedWorldsComeBackAsStoredDuplicatesCollapsingUnknownNamesKept) {
    store().SetString(WorldsConstants::CurrentWorld, "C");
    // The names end up in a std::set, which drops the second C and sorts the rest, so the list is
    // written back as A, C, Gone. A name that is not configured stays and logs no error.
    store().SetString(WorldsConstants::UnlockedWorlds, R"({"worldNames":["C","A","C","Gone"]})");
    LogCapture log;
    Init();
    EXPECT_TRUE(log.errors.empty());
    EXPECT_EQ(game.currentWorld().name, "C");
    EXPECT_EQ(game.unlockedWorlds().worldNames, (std::set<std::string>{"A", "C", "Gone"}));
    Tick(saveUnlocked);
    EXPECT_EQ(store().GetString(WorldsConstants::UnlockedWorlds),
              R"({"worldNames":["A","C","Gone"]})");
}

TEST_F(Worlds, ASavedListWithoutTheFirstWorldOwnsItAgainAndKeepsTheRest) {
    struct Case {
        const char* saved;
        std::set<std::string> owned;
        const char* said;
    };
    // The first two lists lack A, which is added while the other names stay, even one that is not
    // configured. The third has A but also 7 and null, which are not strings, so 2 entries are
    // dropped and A and B remain.
    const Case cases[] = {
        {R"({"worldNames":[]})", {"A"}, "added the first world \"A\""},
        {R"({"worldNames":["C","Newer"]})", {"A", "C", "Newer"}, "added the first world \"A\""},
        {R"({"worldNames":["A",7,null,"B"]})", {"A", "B"}, "dropped 2 entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        store().SetString(WorldsConstants::UnlockedWorlds, c.saved);
        // A is owned in every case after the repair, so the current world adds no error of its own
        // and the count of exactly one below holds.
        store().SetString(WorldsConstants::CurrentWorld, "A");
        LogCapture log;
        Init();
        EXPECT_EQ(game.unlockedWorlds().worldNames, c.owned);
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find(c.said), std::string::npos) << log.errors[0];
        Tick(saveUnlocked);
        EXPECT_NE(store().GetString(WorldsConstants::UnlockedWorlds).find(R"("A")"),
                  std::string::npos)
            << "the repaired list is what is saved";
    }
}

TEST_F(Worlds, ACurrentWorldNotOwnedOrNotConfiguredFallsBackToAnOwnedOneThatIsSaved) {
    struct Case {
        const char* current;
        const char* owned;
        const char* said;
    };
    // A current world must be both configured and owned. B is configured but missing from the
    // list, while Gone is on the list but not configured. In the last case the list is empty and
    // is itself repaired to A, which still does not include B.
    const Case cases[] = {
        {"B", R"({"worldNames":["A","C"]})", "does not own"},
        {"Gone", R"({"worldNames":["A","Gone"]})", "does not have"},
        {"", R"({"worldNames":["A"]})", "does not have"},
        {"B", R"({"worldNames":[]})", "does not own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        store().SetString(WorldsConstants::CurrentWorld, c.current);
        store().SetString(WorldsConstants::UnlockedWorlds, c.owned);
        LogCapture log;
        Init();
        EXPECT_EQ(game.currentWorld().name, "A");
        ASSERT_FALSE(log.errors.empty());
        // The last line is the one to check, because a repair of the owned list can log a line
        // before it.
        const std::string& line = log.errors.back();
        EXPECT_NE(line.find("CurrentWorld"), std::string::npos) << line;
        EXPECT_NE(line.find(c.said), std::string::npos) << line;
        Tick(saveCurrent);
        EXPECT_EQ(store().GetString(WorldsConstants::CurrentWorld), "A");
    }
}

TEST_F(Worlds, ADamagedSavedListFallsBackToTheFirstWorldWithAnErrorLine) {
    for (const char* saved : {"", "not json", R"({"names":["B"]})", R"({"worldNames":"B"})",
                              R"({"worldNames":[1]})", R"(["B"])"}) {
        SCOPED_TRACE(saved);
        store().SetString(WorldsConstants::UnlockedWorlds, saved);
        LogCapture log;
        // Only the owned list is loaded, so the single error expected can't be mixed up with one
        // about the current world.
        InitUnlockedWorldsSystem(contexts, store()).Initialize();
        EXPECT_EQ(game.unlockedWorlds().worldNames, (std::set<std::string>{"A"}));
        ASSERT_EQ(log.errors.size(), 1u);
        EXPECT_NE(log.errors[0].find("UnlockedWorlds"), std::string::npos) << log.errors[0];
    }
}

TEST_F(Worlds, ThePrizeIsTheFirstWorldNotOwnedFromThePrizesPlaceThenFromTheStart) {
    struct Case {
        int interval;
        int worldCount;
        std::set<std::string> owned;
        int level;
        std::optional<std::string> prize;
    };
    // Only a multiple of the interval gives a prize, so level 7 with interval 5 gives none. The
    // expected names fit a scan that starts at place level / interval - 1, counted from 0, and
    // goes back to the start if it finds nothing. Level 6 with interval 2 starts at place 2 and
    // finds C, while level 4 starts at place 1 and finds B. Level 8 gives place 3, beyond three
    // worlds, so the scan from the start finds B.
    const Case cases[] = {
        {5, 4, {"A"}, 5, "B"},
        {5, 4, {"A"}, 10, "B"},  // B skipped at level 5: offered again
        {5, 4, {"A", "B"}, 10, "C"},
        {5, 4, {"A", "B", "C"}, 15, "D"},
        {5, 4, {"A", "B", "C", "D"}, 20, std::nullopt},
        {5, 4, {"A"}, 7, std::nullopt},
        {2, 3, {"A"}, 2, "B"},
        {2, 3, {"A"}, 4, "B"},
        {2, 3, {"A"}, 6, "C"},
        {2, 3, {"A", "C"}, 8, "B"},  // past the end: only the scan from the start
        {1, 4, {"A", "C"}, 3, "D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "P " << c.interval << ", level " << c.level);
        // Cuts worlds off the end of the list the systems already point to.
        worlds.worlds.resize(static_cast<size_t>(c.worldCount));
        game.ReplaceUnlockedWorlds(c.owned);
        std::string name;
        UnlockNewWorldSystem system(contexts);
        EXPECT_EQ(system.TryGetNextWorldName(name, c.level, c.interval), c.prize.has_value());
        // The name is compared only when there is a prize, so what it holds otherwise is left
        // open.
        if (c.prize) {
            EXPECT_EQ(name, *c.prize);
        }
        // Growing the list again with resize would add blank worlds, so all four are put back by
        // name for the next case.
        worlds.worlds = {World("A"), World("B"), World("C"), World("D")};
    }
}

TEST_F(Worlds, AFinishedPrizeLevelOffersTheWorldOrLogsThatNoneIsLeft) {
    records.game.prizeLevelInterval = 5;
    UnlockNewWorldSystem system(contexts);
    game.ReplaceUnlockedWorlds({"A"});
    // The level is set before the finished flag goes up, so both are in place when the system
    // runs. Level 5 with an interval of 5 is the first prize level.
    game.ReplaceCurrentLevel(5);
    game.isLevelFinished(true);
    Tick(system);
    ASSERT_TRUE(game.hasUnlockedNewWorld());
    EXPECT_EQ(game.unlockedNewWorld().worldName, "B");
    // The offer alone does not change the owned set; a claim does that.
    EXPECT_EQ(game.unlockedWorlds().worldNames, (std::set<std::string>{"A"})) << "not yet owned";

    // Clears the first offer and lowers the flag, so that raising it below is a new finish and any
    // offer found afterwards would be a new one.
    game.RemoveUnlockedNewWorld();
    game.isLevelFinished(false);
    game.ReplaceUnlockedWorlds({"A", "B", "C", "D"});
    game.ReplaceCurrentLevel(20);
    LogCapture log;
    game.isLevelFinished(true);
    Tick(system);
    EXPECT_FALSE(game.hasUnlockedNewWorld());
    EXPECT_EQ(log.errors,
              std::vector<std::string>{
                  "UnlockNewWorldSystem couldn't find valid world for finishing level: 20"});
}

TEST_F(Worlds, AClaimOwnsTheWorldAndASelectionMakesOneCurrentBothSavedInTheSameRun) {
    Init();
    ClaimUnlockedWorldSystem claim(contexts);
    SelectWorldSystem select(contexts);
    // Saves what Init set before the claim is made, so the values checked later come from the
    // claim and the selection.
    Tick(saveCurrent);
    Tick(saveUnlocked);

    contexts.command.CreateEntity()->AddClaimUnlockedWorld("C");
    Tick(claim);
    Tick(saveCurrent);
    Tick(saveUnlocked);
    EXPECT_EQ(game.unlockedWorlds().worldNames, (std::set<std::string>{"A", "C"}));
    // The claim also makes the new world current, without a separate selection.
    EXPECT_EQ(game.currentWorld().name, "C");
    EXPECT_EQ(store().GetString(WorldsConstants::CurrentWorld), "C");
    EXPECT_EQ(store().GetString(WorldsConstants::UnlockedWorlds), R"({"worldNames":["A","C"]})");

    // Two requests wait for the same tick. A is taken, C is discarded, and only one signal goes
    // out.
    contexts.command.CreateEntity()->AddSelectWorld("A");
    contexts.command.CreateEntity()->AddSelectWorld("C");
    Tick(select);
    Tick(saveCurrent);
    EXPECT_EQ(game.currentWorld().name, "A") << "the first request counts";
    EXPECT_EQ(store().GetString(WorldsConstants::CurrentWorld), "A");
    EXPECT_EQ(contexts.command.count(), 0) << "every request consumed";
    auto signals = contexts.signal.GetGroup(SignalMatcher::SelectWorld());
    ASSERT_EQ(signals.count(), 1);
    EXPECT_EQ(signals.GetSingleEntity()->selectWorld().worldName, "A");
}

// Does nothing with the temperature. It is there so that the spawn system has a view to find in
// the scenery and attach to the entity.
class SceneryTemperature final : public TemperatureView {
public:
    void SetTemperature(float) override {}
};

TEST_F(Worlds, TheCurrentWorldsSceneryReplacesTheLastOneAndAnUnknownWorldKeepsIt) {
    Engine::Scene scene{services};
    scene.RegisterTemplate(
        "Warm", [](Engine::SceneObject& root) { root.AddBehaviour<SceneryTemperature>(); });
    scene.RegisterTemplate("Plain", [](Engine::SceneObject&) {});
    // A gets scenery without a temperature view; B gets one with it and has its support flag set.
    worlds.worlds[0].particlesPrefab = &scene.TemplateObject("Plain");
    worlds.worlds[1].particlesPrefab = &scene.TemplateObject("Warm");
    worlds.worlds[1].isTemperatureSupported = true;
    SpawnWorldSystem spawn(contexts);
    auto sceneries = game.GetGroup(GameMatcher::WorldView());
    // Looks the entity up afresh on each call, since a spawn can change it. There must be exactly
    // one, which is why the count is asserted before each use.
    auto scenery = [&] { return sceneries.GetSingleEntity()->worldView().value; };

    game.ReplaceCurrentWorld("A");
    Tick(spawn);
    ASSERT_EQ(sceneries.count(), 1);
    Engine::SceneObject* first = scenery();
    EXPECT_EQ(first->name(), "Plain");
    EXPECT_FALSE(sceneries.GetSingleEntity()->hasTemperatureView());

    // Replacing the world with the same name still counts as a change, so the old scenery goes and
    // a new one takes its place.
    game.ReplaceCurrentWorld("A");
    Tick(spawn);
    ASSERT_EQ(sceneries.count(), 1);
    EXPECT_NE(scenery(), first) << "the same world again is spawned anew";
    EXPECT_TRUE(first->isDestroyed());

    game.ReplaceCurrentWorld("B");
    Tick(spawn);
    ASSERT_EQ(sceneries.count(), 1);
    EXPECT_EQ(scenery()->name(), "Warm");
    EXPECT_TRUE(sceneries.GetSingleEntity()->hasTemperatureView());
    EXPECT_FALSE(sceneries.GetSingleEntity()->hasPulser());

    LogCapture log;
    // B's scenery is still up at this point. The failed lookup must come before anything is
    // removed, or the game would be left with none.
    game.ReplaceCurrentWorld("Gone");
    Tick(spawn);
    ASSERT_EQ(sceneries.count(), 1);
    EXPECT_EQ(scenery()->name(), "Warm") << "left in place";
    EXPECT_EQ(log.errors, std::vector<std::string>{"WorldConfig not found: Gone"});
}

}  // namespace

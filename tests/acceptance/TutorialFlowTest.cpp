// The first start of the game played through the headless game: the tutorial on the centre
// tile until enough good taps, then the first level.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/KeyValueStore.h"
#include "game/config/Configs.h"
#include "game/entities/Contexts.h"
#include "tools/lab/Autoplay.h"

namespace {

using json = nlohmann::ordered_json;
using Brindlewood::Tessellon::Lab::Autoplay;
using Brindlewood::Tessellon::Lab::AutoplayOptions;

}  // namespace

TEST(TutorialFlow, GoodTapsOnTheCentreTileFinishTheTutorialAndLeadIntoLevelTwo) {
    AutoplayOptions options;
    options.level = 1;
    Autoplay run(options);
    run.RunUntil([&] { return run.levelEnded(); });

    auto& contexts = run.game().contexts();
    const int required = contexts.game.tutorialConfig().value->nTapsRequired;
    const auto verdicts = run.EventsOf("verdict");
    ASSERT_EQ(static_cast<int>(verdicts.size()), required);
    for (const json& v : verdicts) {
        EXPECT_EQ(v["kind"], "success");
        EXPECT_EQ(v["x"], 1);
        EXPECT_EQ(v["y"], 1);
    }
    ASSERT_EQ(run.EventsOf("level_finished").size(), 1u);
    EXPECT_EQ(run.EventsOf("level_finished")[0]["level"], 1);
    EXPECT_TRUE(run.EventsOf("game_over").empty());
    EXPECT_TRUE(run.EventsOf("level_loaded").empty()) << "the tutorial has no level file";
    EXPECT_EQ(run.game().services().store.GetInt("FinishedLevel"), 1);

    // The level-finished menus end tutorial mode; their button asks for the next level.
    contexts.signal.CreateEntity()->isShowLevelFinishedMenu(true);
    run.game().RunFrame(1.0 / 60.0);
    EXPECT_FALSE(contexts.game.isTutorial());
    run.ClearEnding();
    contexts.command.CreateEntity()->isLoadNextLevel(true);
    run.RunUntil([&] { return !run.EventsOf("level_loaded").empty(); });
    ASSERT_EQ(run.EventsOf("level_loaded").size(), 1u);
    EXPECT_EQ(run.EventsOf("level_loaded")[0]["level"], 2);
}

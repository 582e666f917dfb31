/*
 * Checks which events set the game's temperature and how the views hear of it. Each test prepares
 * entities or flags, ticks one system by hand and reads the temperature from the game context, so
 * the order of the Tick calls stands in for the order of systems in a frame. The update systems
 * only write that shared value; the render system passes it on to the registered views.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../support/Fixture.h"
#include "game/shared/ITemperatureView.h"
#include "game/temperature/InitTemperatureSystem.h"
#include "game/temperature/RenderTemperatureSystem.h"
#include "game/temperature/UpdateTemperatureGameOverSystem.h"
#include "game/temperature/UpdateTemperatureLevelFinishedSystem.h"
#include "game/temperature/UpdateTemperatureLoadingNextLevelSystem.h"
#include "game/temperature/UpdateTemperatureTapScoreSystem.h"

using namespace TestSupport;

namespace {

// Keeps every call in order, so a test can check how often a view was told as well as what it was
// told.
class RecordingView final : public ITemperatureView {
public:
    void SetTemperature(float temperature) override { received.push_back(temperature); }
    std::vector<float> received;
};

// Tap scores 10 / 100 with a multiplier cap of 4 (the fixture's), the ramp from 0.2 to 1.0.
class Temperature : public GameFixture, public ::testing::Test {
protected:
    // The systems are members and already built when the config is set here, so they have to look
    // it up when they tick rather than when they are constructed.
    Temperature() {
        game.SetTemperatureConfig(&temperatures);
        game.ReplaceTemperature(0.0f);
    }

    // Each tap is an entity of its own, which lets two taps exist in the same frame.
    void Tap(int32_t score) { game.CreateEntity()->AddTapScore(score); }

    Tessellon::TemperatureConfig temperatures{
        .initTemperature = 0.5f,
        .startLevelTemperature = 0.1f,
        .finishLevelTemperature = 0.9f,
        .gameOverTemperature = 0.05f,
        .minTapScoreTemperature = 0.2f,
        .maxTapScoreTemperature = 1.0f,
    };
    UpdateTemperatureLoadingNextLevelSystem loadingNextLevel{contexts};
    UpdateTemperatureTapScoreSystem tapScore{contexts};
    UpdateTemperatureLevelFinishedSystem levelFinished{contexts};
    UpdateTemperatureGameOverSystem gameOver{contexts};
    RenderTemperatureSystem render{contexts};
};

}  // namespace

// The middle is (0.2 + 1.0) / 2 = 0.6. Below it, 50 gives 0.2 + 0.4 * (50 - 10) / (100 - 10) =
// 0.37778; above it, 200 gives 0.6 + 0.4 * (200 - 100) / (400 - 100) = 0.73333. 800 is over the
// cap and stays at 1.0.
TEST_F(Temperature, ATapWarmsTheGameByItsScore) {
    struct Case {
        int32_t score;
        float temperature;
    };
    // The non-perfect ramp fills the lower half, one perfect tap reaches the middle, the full
    // multiplier the top.
    for (const Case c : {Case{10, 0.2f}, Case{50, 0.37778f}, Case{100, 0.6f}, Case{200, 0.73333f},
                         Case{400, 1.0f}, Case{800, 1.0f}}) {
        // A tap never lowers the temperature, so without this reset the 800 case would pass merely
        // by keeping the 1.0 of the case before.
        game.ReplaceTemperature(0.0f);
        Tap(c.score);
        Tick(tapScore);
        EXPECT_NEAR(game.temperature().value, c.temperature, 1e-4f) << c.score;
    }
}

TEST_F(Temperature, NeverFallsFromATapAndOnlyTheFramesFirstTapCounts) {
    game.ReplaceTemperature(0.7f);
    Tap(10);
    Tick(tapScore);
    EXPECT_FLOAT_EQ(game.temperature().value, 0.7f);

    game.ReplaceTemperature(0.0f);
    Tap(10);
    Tap(400);
    Tick(tapScore);
    EXPECT_FLOAT_EQ(game.temperature().value, 0.2f) << "the second tap of the frame is ignored";
}

TEST_F(Temperature, APerfectTapWithoutAStreakRangeLeavesItAlone) {
    // With a cap of 1 the upper ramp runs from 100 to 100 and has no width to divide by. A score
    // of 55 is halfway up the lower ramp, 0.2 + 0.4 * 45 / 90 = 0.4.
    records.game.maxTapScoreMultiplier = 1;
    game.ReplaceTemperature(0.3f);
    Tap(100);
    Tick(tapScore);
    EXPECT_FLOAT_EQ(game.temperature().value, 0.3f);
    Tap(55);  // the lower ramp still works
    Tick(tapScore);
    EXPECT_NEAR(game.temperature().value, 0.4f, 1e-5f);
}

TEST_F(Temperature, LevelEventsSetTheirLevels) {
    InitTemperatureSystem(contexts).Initialize();
    EXPECT_FLOAT_EQ(game.temperature().value, 0.5f);

    // Every step expects a value different from the one before it, so a system that did nothing
    // would be noticed.
    contexts.signal.CreateEntity()->isLoadNextLevel(true);
    Tick(loadingNextLevel);
    EXPECT_FLOAT_EQ(game.temperature().value, 0.1f);

    game.isLevelFinished(true);
    Tick(levelFinished);
    EXPECT_FLOAT_EQ(game.temperature().value, 0.9f);

    game.ReplaceGameOver(BeatTime(3, 1, 1));
    Tick(gameOver);
    EXPECT_FLOAT_EQ(game.temperature().value, 0.05f);
}

TEST_F(Temperature, TheTutorialKeepsItsTemperatureWhenALevelIsAskedFor) {
    game.isTutorial(true);
    game.ReplaceTemperature(0.42f);
    contexts.signal.CreateEntity()->isLoadNextLevel(true);
    Tick(loadingNextLevel);
    EXPECT_FLOAT_EQ(game.temperature().value, 0.42f);
}

TEST_F(Temperature, EveryViewHearsTheFramesFinalValueOnce) {
    RecordingView first;
    RecordingView second;
    game.CreateEntity()->AddTemperatureView(&first);
    game.CreateEntity()->AddTemperatureView(&second);
    Tick(render);  // the value set by the fixture
    first.received.clear();
    second.received.clear();

    // The tap alone would bring 0.6, and the finished level then overwrites it with 0.9. As
    // rendering comes last, the views must never receive the 0.6.
    Tap(100);
    Tick(tapScore);
    game.isLevelFinished(true);
    Tick(levelFinished);
    Tick(render);
    EXPECT_EQ(first.received, std::vector<float>{0.9f});
    EXPECT_EQ(second.received, std::vector<float>{0.9f});

    Tick(render);
    EXPECT_EQ(first.received.size(), 1u) << "no change, no call";
}

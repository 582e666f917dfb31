/*
 * Checks how a start-up object hands its configuration to the game context and how it behaves when
 * a step fails. A controller is added during a scene load, started by the scene, and then stepped
 * either directly or through a frame loop. Most tests use a variant whose systems only write to a
 * shared log, so the log shows exactly how far a frame got. The last test runs the real systems to
 * see a failed start and the frames after it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ecs/EcsError.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/runtime/HeadlessServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/assembly/GameController.h"

using namespace Brindlewood;
using namespace Brindlewood::Tessellon;

namespace {

// Owns the configuration records that the tests hand out by address. The game context keeps those
// same addresses, so a Records object has to outlive the contexts' use of it.
struct Records {
    Tessellon::GameConfig game{};
    Tessellon::WorldsConfig worlds{};
    Tessellon::SongsConfig songs{};
    Tessellon::TileConfig tile{};
    Tessellon::LevelCompleteConfig levelComplete{};
    Tessellon::TemperatureConfig temperature{};
    Tessellon::SfxConfig sfx{};
    Tessellon::TutorialConfig tutorial{};

    // Order matters, as the braces fill the fields by position. The fourth is left empty, and no
    // assertion here covers it.
    GameController::Fields Fields() {
        return {&game, &worlds, &songs, {}, &tile, &levelComplete, &temperature, &sfx, &tutorial};
    }
};

// Writes each call to a log owned by the test. The failure switch is held as a pointer, so a test
// can turn it on and off after the systems are built; null means the step never fails.
class ProbeStep final : public Engine::IExecuteSystem, public Engine::ICleanupSystem {
public:
    ProbeStep(std::vector<std::string>& log, std::string name, bool* fail = nullptr)
        : _log(log), _name(std::move(name)), _fail(fail) {}
    void Execute() override {
        // Logged before the possible throw, so a failing step still appears in the log.
        _log.push_back("execute " + _name);
        if (_fail && *_fail) {
            throw std::runtime_error("broken " + _name);
        }
    }
    void Cleanup() override { _log.push_back("cleanup " + _name); }

private:
    std::vector<std::string>& _log;
    std::string _name;
    bool* _fail;
};

// A start-up object whose system list is a few probes instead of the game's systems.
class ProbeController final : public GameController {
public:
    ProbeController(Fields fields, Contexts& contexts, std::vector<std::string>& log, bool& fail)
        : GameController(fields, contexts), _log(log), _fail(fail) {}

protected:
    std::unique_ptr<Engine::Feature> CreateSystems(Contexts&) override {
        auto root = std::make_unique<Engine::Feature>();
        // Steps run in the order they are added. Only the middle one can fail, which leaves one
        // step before it and one after it to compare.
        root->Add<ProbeStep>(_log, "a");
        root->Add<ProbeStep>(_log, "b", &_fail);
        root->Add<ProbeStep>(_log, "c");
        return root;
    }

private:
    std::vector<std::string>& _log;
    bool& _fail;
};

class GameControllerTest : public ::testing::Test {
protected:
    // Puts a start-up object in the scene and lets the engine start it.
    ProbeController& StartUp() {
        ProbeController* controller = nullptr;
        scene.Load([&] {
            controller = &scene.CreateObject("Game Controller")
                              .AddBehaviour<ProbeController>(records.Fields(), contexts, log, fail);
        });
        scene.BeginFrame();
        scene.RunPendingStarts();
        return *controller;
    }

    Records records;
    Contexts contexts;
    std::vector<std::string> log;
    bool fail = false;
    Engine::HeadlessServices services;
    // Declared last, so it is destroyed first. Its controllers hold references to the log, the
    // failure switch and the contexts above, and the scene itself is built on the services.
    Engine::Scene scene{services};
};

}  // namespace

TEST_F(GameControllerTest, StartHandsEveryRecordToTheGameContextInOrder) {
    ProbeController& controller = StartUp();
    GameContext& game = contexts.game;
    EXPECT_EQ(game.gameConfig().value, &records.game);
    EXPECT_EQ(game.worldsConfig().value, &records.worlds);
    EXPECT_EQ(game.songsConfig().value, &records.songs);
    EXPECT_EQ(game.tileConfig().value, &records.tile);
    EXPECT_EQ(game.levelCompleteConfig().value, &records.levelComplete);
    EXPECT_EQ(game.temperatureConfig().value, &records.temperature);
    EXPECT_EQ(game.sfxConfig().value, &records.sfx);
    EXPECT_EQ(game.tutorialConfig().value, &records.tutorial);
    // Each record sits on its own entity, and the creation indices are listed in the order of the
    // fields. If they are already sorted, the entities were made in that order.
    std::vector<int> order = {game.gameConfigEntity()->creationIndex(),
                              game.worldsConfigEntity()->creationIndex(),
                              game.songsConfigEntity()->creationIndex(),
                              game.tileConfigEntity()->creationIndex(),
                              game.levelCompleteConfigEntity()->creationIndex(),
                              game.temperatureConfigEntity()->creationIndex(),
                              game.sfxConfigEntity()->creationIndex(),
                              game.tutorialConfigEntity()->creationIndex()};
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
    ASSERT_NE(controller.systems(), nullptr);
}

TEST_F(GameControllerTest, ASecondStartUpObjectFailsOnTheFirstRecord) {
    StartUp();
    // Capture begins after the first start, so whatever it holds comes from the second. The
    // contexts are shared, so the first record is already there when the second controller tries
    // to set it.
    Engine::LogCapture capture;
    StartUp();
    EXPECT_TRUE(capture.Contains(
        "Could not set GameConfig!\nGame already has an entity with GameConfigComponent!"))
        << (capture.errors().empty() ? "no error" : capture.errors()[0]);
}

TEST_F(GameControllerTest, AnErrorEndsTheFrameIncludingCleanupAndTheNextFrameStartsAfresh) {
    ProbeController& controller = StartUp();

    controller.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"execute a", "execute b", "execute c", "cleanup a",
                                             "cleanup b", "cleanup c"}));
    log.clear();
    fail = true;
    EXPECT_THROW(controller.Step(), std::runtime_error);
    // The second step throws, so the third never executes and no cleanup runs, not even for the
    // first step, which had succeeded.
    EXPECT_EQ(log, (std::vector<std::string>{"execute a", "execute b"}));
    log.clear();
    fail = false;
    controller.Step();
    EXPECT_EQ(log.front(), "execute a");
    // Three executes and three cleanups, so the failure left nothing behind that cuts the next
    // frame short.
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(GameControllerTest, AStartUpErrorIsLoggedAndEveryLaterFrameEndsInALoggedErrorNotACrash) {
    // The real system list in a scene without a camera: the grid cannot be laid out, so the
    // initialize phase stops there and the unique components of the later steps never exist.
    Engine::LogCapture capture;
    GameController* controller = nullptr;
    scene.Load([&] {
        controller = &scene.CreateObject("Game Controller")
                          .AddBehaviour<GameController>(records.Fields(), contexts);
    });
    Engine::FrameLoop loop(scene);
    // Set after the load, when the controller pointer has been filled in. The lambda reads it by
    // reference in each frame.
    loop.SetGameStep([&] { controller->Step(); });
    for (int frame = 0; frame < 3; ++frame) {
        loop.RunFrame(1.0f / 60.0f);
    }
    // The systems exist even though starting them failed, which is why later frames still have
    // something to step.
    ASSERT_NE(controller->systems(), nullptr);
    EXPECT_TRUE(capture.Contains("the scene has no camera"))
        << (capture.errors().empty() ? "no error" : capture.errors()[0]);

    // The capture also holds the start-up error, so the frame errors are picked out before they
    // are counted: one for each of the three frames.
    std::vector<std::string> frameErrors;
    for (const std::string& error : capture.errors()) {
        if (error.find("The game step failed") != std::string::npos) {
            frameErrors.push_back(error);
        }
    }
    ASSERT_EQ(frameErrors.size(), 3u) << "every frame ran and ended in a logged error";
    for (const std::string& error : frameErrors) {
        // The message is checked in two pieces around the component's name, so the test does not
        // depend on which missing component is asked for first.
        EXPECT_NE(error.find("Cannot get component '"), std::string::npos) << error;
        EXPECT_NE(error.find("' of context Game: no entity of the context has it."),
                  std::string::npos)
            << error;
    }
}

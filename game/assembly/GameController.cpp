/*
 * Fills the Game context with the config pointers, and only then builds and initializes the
 * systems that read them from there. Later frames run that same feature through Step(), and a null
 * _systems means that Start() has not got that far.
 */
#include "game/assembly/GameController.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/assembly/GameSystems.h"

namespace Brindlewood::Tessellon {

GameController::GameController(Fields fields, Contexts& contexts)
    : _fields(fields), _contexts(contexts) {}

GameController::~GameController() = default;

void GameController::Start() {
    Engine::Time& time = scene().services().time;
    time.SetTargetFrameRate(60);
    time.SetVSyncCount(0);
    GameContext& game = _contexts.game;
    // The configs must be in place before Initialize(): InitSongSystem, for one, follows the
    // songsConfig() pointer there.
    game.SetGameConfig(_fields.gameConfig);
    game.SetWorldsConfig(_fields.worldsConfig);
    game.SetSongsConfig(_fields.songsConfig);
    game.SetTileConfig(_fields.tileConfig);
    game.SetLevelCompleteConfig(_fields.levelCompleteConfig);
    game.SetTemperatureConfig(_fields.temperatureConfig);
    game.SetSfxConfig(_fields.sfxConfig);
    game.SetTutorialConfig(_fields.tutorialConfig);
    _systems = CreateSystems(_contexts);
    _systems->Initialize();
}

void GameController::Step() {
    if (_systems == nullptr) {
        return;
    }
    _systems->Execute();
    _systems->Cleanup();
}

std::unique_ptr<Engine::Feature> GameController::CreateSystems(Contexts& contexts) {
    auto root = std::make_unique<Engine::Feature>();
    // The camera is looked up once, at start-up, so a main camera chosen later does not reach
    // systems that keep this pointer.
    root->Add<GameSystems>(contexts, scene().services(), _fields.initGridSettings,
                           scene().mainCamera());
    return root;
}

}  // namespace Brindlewood::Tessellon

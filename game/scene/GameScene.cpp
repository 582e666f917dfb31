/*
 * Puts the game's scene together: two cameras, the canvas with its panels and menus, the grid's
 * templates, the sound, temperature and tracking views, and at the end the controller. The configs
 * are the shared state that dictates the order: they are made into a holder on the controller's
 * object, the menus are then built on the held worlds, and after that the controller gets its
 * pointers to the same records.
 */
#include "game/scene/GameScene.h"

#include <utility>

#include "engine/audio/AudioEngine.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/assembly/GameController.h"
#include "game/audio/AudioViews.h"
#include "game/scene/DebugLabel.h"
#include "game/scene/GameConfigs.h"
#include "game/scene/GameOverMenu.h"
#include "game/scene/GridTemplates.h"
#include "game/scene/LevelProgressBar.h"
#include "game/scene/Menus.h"
#include "game/scene/ScorePanel.h"
#include "game/scene/ScreenResolutionLimiter.h"
#include "game/scene/StageClear.h"
#include "game/scene/TemperatureViews.h"
#include "game/scene/TrackingSender.h"
#include "game/scene/TutorialHint.h"
#include "game/scene/Worlds.h"

namespace Brindlewood::Tessellon {
namespace {

// Keeps the designers' records alive as long as the start-up object that points at them.
class GameConfigsHolder final : public Engine::Behaviour {
public:
    // Takes the records by value and moves them in; pointers to them must be taken from `configs`
    // afterwards, not from the argument.
    explicit GameConfigsHolder(GameConfigs configs) : configs(std::move(configs)) {}
    GameConfigs configs;
};

// Phones of very high density draw at three quarters of their resolution.
constexpr float kDpiThreshold = 400.0f;

constexpr Engine::Color kSceneBackground{0.07f, 0.07f, 0.11f, 1.0f};

}  // namespace

GameController& BuildGameScene(Engine::Scene& scene, Contexts& contexts) {
    Engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddBehaviour<Engine::Camera>();
    camera.SetOrthographicSize(9.6f);  // 19.2 units top to bottom, 10.8 across
    camera.SetBackgroundColor(kSceneBackground);
    camera.SetMain(true);
    // The complement of the mask: this camera leaves out the scenery layers and draws the rest.
    camera.SetCullingMask(~kSceneryCameraLayers);

    // Drawn first, it only clears the screen to the backdrop's colour; a world's own cameras
    // and then the main camera draw over it.
    Engine::SceneObject& backdropObject = scene.CreateObject("Backdrop Camera");
    auto& backdrop = backdropObject.AddBehaviour<Engine::Camera>();
    backdrop.SetOrthographicSize(9.6f);
    backdrop.SetBackgroundColor(kSceneBackground);
    backdrop.SetMain(false);
    // An empty mask matches no layer, so no object is drawn by this camera.
    backdrop.SetCullingMask(0u);
    backdrop.SetDepth(-100);

    Engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddBehaviour<Engine::Canvas>();
    BuildLevelProgressBar(canvas, contexts);
    BuildScorePanel(canvas, contexts);
    BuildStageClear(canvas, contexts);
    BuildGameOverMenu(canvas, contexts);
    BuildDebugLabel(canvas, contexts);

    RegisterGridTemplates(scene);
    BuildTutorialHint(scene, contexts);
    AddAudioViews(scene, contexts);
    AddTemperatureViews(scene, backdrop, contexts);
    AddTrackingSender(scene, contexts);

    Engine::SceneObject& limiter = scene.CreateObject("Screen Resolution Limiter");
    limiter.AddBehaviour<ScreenResolutionLimiter>()._dpiThreshold = kDpiThreshold;

    Engine::SceneObject& controllerObject = scene.CreateObject("Game Controller");
    auto& holder = controllerObject.AddBehaviour<GameConfigsHolder>(
        MakeGameConfigs(scene.services().audio, scene.services().resources));
    // Needs the held worlds, not a copy: BuildWorlds is given this reference, and the controller
    // is later pointed at the same record through worldsConfig.
    BuildMenus(canvas, holder.configs.worlds, contexts);
    // Pointers into the holder's member, so they stay good for as long as the holder does.
    GameController::Fields fields = holder.configs.fields();
    // fields() leaves the grid settings alone, so they are added before the controller is made.
    fields.initGridSettings = kGridSettings;
    return controllerObject.AddBehaviour<GameController>(fields, contexts);
}

}  // namespace Brindlewood::Tessellon

#pragma once

#include <memory>

#include "engine/ecs/Feature.h"
#include "engine/scene/Behaviour.h"
#include "game/config/Configs.h"
#include "game/entities/Contexts.h"
#include "game/grid/InitGridSystem.h"

namespace Brindlewood::Engine {
class Camera;
}

namespace Brindlewood::Tessellon {

// The start-up object. When it starts it hands the designers' records to the Game context,
// builds the system list once and runs its initialize phase; then the frame loop runs Step()
// once per frame, before the behaviours' own steps: execute, then cleanup. An error ends the
// phase it happens in (an error in execute also skips that frame's cleanup); the frame loop logs
// it and the next frame starts again at the first system.
class GameController : public Engine::Behaviour {
public:
    // The designers' settings, in the order they are set.
    struct Fields {
        GameConfig* gameConfig = nullptr;
        WorldsConfig* worldsConfig = nullptr;
        SongsConfig* songsConfig = nullptr;
        InitGridSystem::Settings initGridSettings;
        TileConfig* tileConfig = nullptr;
        LevelCompleteConfig* levelCompleteConfig = nullptr;
        TemperatureConfig* temperatureConfig = nullptr;
        SfxConfig* sfxConfig = nullptr;
        TutorialConfig* tutorialConfig = nullptr;
    };

    // The game runs on `contexts`.
    GameController(Fields fields, Contexts& contexts);
    ~GameController() override;

    // The per-frame step: execute, then cleanup. Does nothing before the start-up ran.
    void Step();

    Engine::Feature* systems() const { return _systems.get(); }

protected:
    // The start-up sequence.
    void Start() override;
    // The root system list: one member, GameSystems.
    virtual std::unique_ptr<Engine::Feature> CreateSystems(Contexts& contexts);

private:
    Fields _fields;
    Contexts& _contexts;
    std::unique_ptr<Engine::Feature> _systems;
};

}  // namespace Brindlewood::Tessellon

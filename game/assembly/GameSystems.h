#pragma once

#include "engine/ecs/Feature.h"
#include "game/entities/Contexts.h"
#include "game/grid/InitGridSystem.h"

namespace Brindlewood::Engine {
class Camera;
class IAnalyticsSink;
struct Services;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// Every gameplay system, in the fixed order that is the contract by which systems see each
// other's results within a frame. The order of Add calls in the constructor is that order.
class GameSystems final : public Engine::Feature {
public:
    // The systems reach the engine through `services`; the camera is the one touches are cast
    // through; the grid is laid out by the settings.
    GameSystems(Contexts& contexts, const Engine::Services& services,
                const InitGridSystem::Settings& initGridSettings, Engine::Camera* uiCamera);
};

// Analytics systems, reporting to the game's sink; run as one member of GameSystems.
class TrackingSystems final : public Engine::Feature {
public:
    TrackingSystems(Contexts& contexts, Engine::IAnalyticsSink& analytics);
};

}  // namespace Brindlewood::Tessellon

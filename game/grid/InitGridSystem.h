#pragma once

#include "engine/core/Math.h"
#include "engine/ecs/Systems.h"
#include "game/entities/Contexts.h"

namespace Brindlewood::Engine {
class Camera;
class Scene;
}  // namespace Brindlewood::Engine

namespace Brindlewood::Tessellon {

// Lays out the playing field once, at start-up: writes GridConfig (always 3 × 3), puts the
// background in the middle and one tile and one tap-success effect on every cell, each with its
// entity and linked to it so that touches find the tile they hit. Column 0 is on the left, row 0
// at the top; cells are made column by column, top to bottom, which is the tiles' group order.
class InitGridSystem final : public Engine::IInitializeSystem {
public:
    // The designers' grid placement, in scene units.
    struct Settings {
        Engine::Vector2 _centre;
        // Gap between neighbouring tiles.
        float _spacing = 0.0f;
        // Side of the square made by the tiles and their gaps (no outer margin).
        float _size = 0.0f;
    };

    // The scene the templates are built in is the camera's.
    InitGridSystem(Contexts& contexts, const Settings& settings, Engine::Camera* uiCamera);

    void Initialize() override;

    void SpawnTile(int xIndex, int yIndex, Engine::Vector2 position, Engine::Vector2 size);
    void SpawnTapSuccessEffect(int xIndex, int yIndex, Engine::Vector2 position,
                               Engine::Vector2 size);

private:
    Engine::Scene& scene() const;

    GameContext& _game;
    Settings _settings;
    Engine::Camera* _uiCamera;
};

}  // namespace Brindlewood::Tessellon

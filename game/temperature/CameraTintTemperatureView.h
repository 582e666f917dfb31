#pragma once

#include "engine/core/Math.h"
#include "game/entities/Contexts.h"
#include "game/temperature/TemperatureView.h"

namespace Brindlewood::Engine {
class Camera;
}

namespace Brindlewood::Tessellon {

// Warms the backdrop behind the grid as the player does well: the camera's background colour
// moves from the cold colour at temperature 0 to the hot colour at 1 (and stays there above).
class CameraTintTemperatureView final : public TemperatureView {
public:
    struct Fields {
        Engine::Camera* camera = nullptr;
        Engine::Color coldColor;
        Engine::Color hotColor;
    };

    // Throws SceneError without a camera. The entity is made in the contexts given.
    explicit CameraTintTemperatureView(Fields fields,
                                       Contexts& contexts = Contexts::sharedInstance());

    void SetTemperature(float temperature) override;

    GameEntity* entity() const { return _entity; }

protected:
    void Awake() override;

private:
    Fields _fields;
    Contexts& _contexts;
    GameEntity* _entity = nullptr;
};

}  // namespace Brindlewood::Tessellon

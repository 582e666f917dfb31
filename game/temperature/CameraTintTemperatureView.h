#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "game/entities/Contexts.h"
#include "game/shared/TemperatureView.h"

namespace Brindlewood::Engine {
class Camera;
}

namespace Brindlewood::Tessellon {

// Warms the backdrop behind the grid as the player does well: the camera's background colour
// follows a ramp of colour stops, blending between the two stops around the temperature and
// holding the first below it and the last above it.
class CameraTintTemperatureView final : public TemperatureView {
public:
    struct Stop {
        float temperature = 0.0f;
        Engine::Color color;
    };
    struct Fields {
        Engine::Camera* camera = nullptr;
        std::vector<Stop> stops;  // rising temperatures
    };

    // The ramp's colour at a temperature.
    static Engine::Color ColorAt(const std::vector<Stop>& stops, float temperature);

    // Throws SceneError without a camera, without stops or with stops out of order. The entity
    // is made in the contexts given.
    explicit CameraTintTemperatureView(Fields fields, Contexts& contexts);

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

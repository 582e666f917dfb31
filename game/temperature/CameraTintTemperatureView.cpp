/*
 * Maps a temperature to a camera background colour through a ramp of stops. The constructor
 * rejects an unusable ramp, Awake paints the first colour and registers the view on a new entity,
 * and SetTemperature then repaints at once, without a fade.
 */
#include "game/temperature/CameraTintTemperatureView.h"

#include <utility>

#include "engine/scene/Camera.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Tessellon {

CameraTintTemperatureView::CameraTintTemperatureView(Fields fields, Contexts& contexts)
    : _fields(std::move(fields)), _contexts(contexts) {
    if (_fields.camera == nullptr) {
        throw Engine::SceneError("CameraTintTemperatureView: the camera is missing");
    }
    if (_fields.stops.empty()) {
        throw Engine::SceneError("CameraTintTemperatureView: the colour ramp has no stops");
    }
    for (size_t i = 1; i < _fields.stops.size(); ++i) {
        // Equal temperatures are refused because ColorAt divides by their difference; the negated
        // test also refuses NaN.
        if (!(_fields.stops[i].temperature > _fields.stops[i - 1].temperature)) {
            throw Engine::SceneError(
                "CameraTintTemperatureView: the colour stops must rise in temperature");
        }
    }
}

// Needs at least one stop and rising temperatures; being static, it does not check them itself.
Engine::Color CameraTintTemperatureView::ColorAt(const std::vector<Stop>& stops,
                                                 float temperature) {
    if (temperature <= stops.front().temperature) {
        return stops.front().color;
    }
    for (size_t i = 1; i < stops.size(); ++i) {
        if (temperature <= stops[i].temperature) {
            const Stop& low = stops[i - 1];
            const Stop& high = stops[i];
            // Between stops at 0.2 and 0.6, a temperature of 0.3 gives 0.1 / 0.4, a quarter of the
            // way to the upper colour.
            return Engine::Lerp(low.color, high.color,
                                (temperature - low.temperature) /
                                    (high.temperature - low.temperature));
        }
    }
    return stops.back().color;
}

void CameraTintTemperatureView::Awake() {
    _fields.camera->SetBackgroundColor(_fields.stops.front().color);
    _entity = _contexts.game.CreateEntity();
    object().Link(_entity);
    _entity->AddTemperatureView(this);
}

void CameraTintTemperatureView::SetTemperature(float temperature) {
    _fields.camera->SetBackgroundColor(ColorAt(_fields.stops, temperature));
}

}  // namespace Brindlewood::Tessellon

#include "game/temperature/CameraTintTemperatureView.h"

#include "engine/scene/Camera.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Tessellon {

CameraTintTemperatureView::CameraTintTemperatureView(Fields fields, Contexts& contexts)
    : _fields(fields), _contexts(contexts) {
    if (_fields.camera == nullptr) {
        throw Engine::SceneError("CameraTintTemperatureView: the camera is missing");
    }
}

void CameraTintTemperatureView::Awake() {
    _fields.camera->SetBackgroundColor(_fields.coldColor);
    _entity = _contexts.game.CreateEntity();
    object().Link(_entity);
    _entity->AddTemperatureView(this);
}

void CameraTintTemperatureView::SetTemperature(float temperature) {
    _fields.camera->SetBackgroundColor(
        Engine::Lerp(_fields.coldColor, _fields.hotColor, Engine::Clamp01(temperature)));
}

}  // namespace Brindlewood::Tessellon

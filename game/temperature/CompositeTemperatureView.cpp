/*
 * Checks its children for null once, at construction, so SetTemperature can forward the value
 * without testing. It holds plain pointers, so the children must stay alive while temperatures are
 * passed on.
 */
#include "game/temperature/CompositeTemperatureView.h"

#include <utility>

#include "engine/scene/SceneError.h"

namespace Brindlewood::Tessellon {

CompositeTemperatureView::CompositeTemperatureView(std::vector<TemperatureView*> children)
    : _children(std::move(children)) {
    for (TemperatureView* child : _children) {
        if (child == nullptr) {
            throw Engine::SceneError("CompositeTemperatureView: a child is missing");
        }
    }
}

void CompositeTemperatureView::SetTemperature(float temperature) {
    for (TemperatureView* child : _children) {
        child->SetTemperature(temperature);
    }
}

}  // namespace Brindlewood::Tessellon

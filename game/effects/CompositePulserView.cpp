/*
 * Forwards each pulse to a list of child views, with the duration unchanged.
 */
#include "game/effects/CompositePulserView.h"

#include <utility>

#include "engine/scene/SceneError.h"

namespace Brindlewood::Tessellon {

CompositePulserView::CompositePulserView(std::vector<PulserView*> children)
    : _children(std::move(children)) {
    // Null children are refused here, so Pulse can call each one unchecked. An empty list is
    // accepted, and Pulse then does nothing.
    for (PulserView* child : _children) {
        if (child == nullptr) {
            throw Engine::SceneError("CompositePulserView: a child is missing");
        }
    }
}

void CompositePulserView::Pulse(float duration) {
    for (PulserView* child : _children) {
        child->Pulse(duration);
    }
}

}  // namespace Brindlewood::Tessellon

/*
 * Puts the view on a meta entity of its own, through which DebugLogSystem reaches it, and replaces
 * the label's text with each message.
 */
#include "game/debug/DebugView.h"

#include <utility>

#include "engine/scene/SceneError.h"
#include "engine/ui/Label.h"

namespace Brindlewood::Tessellon {

DebugView::DebugView(Fields fields, Contexts& contexts)
    : _label(fields.label), _contexts(contexts) {
    if (_label == nullptr) {
        throw Engine::SceneError("DebugView: the label is missing");
    }
}

// Until this has run, entity() returns null and the view is in no group.
void DebugView::Awake() {
    _entity = _contexts.meta.CreateEntity();
    _entity->AddDebugView(this);
}

void DebugView::Log(std::string message) {
    _label->SetText(std::move(message));
}

}  // namespace Brindlewood::Tessellon

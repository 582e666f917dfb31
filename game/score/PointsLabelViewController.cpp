/*
 * Shares a fixed set of floating texts among incoming labels. Awake creates an entity carrying
 * both this view and its label type, so a slot can be matched by kind. Fire relies on each text's
 * own Update to end its fade and make it available again.
 */
#include "game/score/PointsLabelViewController.h"

#include "engine/scene/SceneError.h"
#include "game/score/PointsLabelView.h"

namespace Brindlewood::Tessellon {

PointsLabelViewController::PointsLabelViewController(std::vector<PointsLabelView*> views,
                                                     PointsLabelType type, Contexts& contexts)
    : _views(std::move(views)), _type(type), _contexts(contexts) {
    // Checks the member because the parameter has been moved from; Fire later dereferences the
    // views without testing them.
    for (PointsLabelView* view : _views) {
        if (view == nullptr) {
            throw Engine::SceneError("PointsLabelViewController: a floating text is missing");
        }
    }
}

void PointsLabelViewController::Awake() {
    _entity = _contexts.game.CreateEntity();
    _entity->AddPointsLabelView(this);
    _entity->AddPointsLabelType(_type);
}

void PointsLabelViewController::Fire(const std::string& text, Engine::Color color) {
    for (PointsLabelView* view : _views) {
        if (!view->IsFading()) {
            view->Fire(text, color);
            return;
        }
    }
}

}  // namespace Brindlewood::Tessellon

/*
 * Swaps one image between two sprites and can pulse its scale; SetFilled and PlayAnimation are
 * independent, so filling does not start the pulse.
 */
#include "game/menu/BreadcrumbView.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneObject.h"
#include "engine/sequence/Tween.h"
#include "engine/ui/UIImage.h"

namespace Brindlewood::Tessellon {

BreadcrumbView::BreadcrumbView(Fields fields) : _fields(fields) {
    // Only the image is required; a null sprite is passed to SetImage as it is.
    if (_fields.image == nullptr) {
        throw Engine::SceneError("BreadcrumbView: the image is missing");
    }
}

void BreadcrumbView::SetFilled(bool isFilled) {
    _filled = isFilled;
    _fields.image->SetImage(isFilled ? _fields.filledSprite : _fields.outlineSprite);
}

void BreadcrumbView::PlayAnimation() {
    const float a = _fields.scaleAmount;
    scene()
        .tweens()
        .PunchScale(_fields.image->object(), {a, a, a}, _fields.scaleDuration, 0, 0.0f)
        .SetDelay(_fields.scaleDelay);
}

}  // namespace Brindlewood::Tessellon

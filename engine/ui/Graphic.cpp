/*
 * Works out a graphic's rectangle and drawing colour from its current state at each call.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

Rect Graphic::canvasRect() const {
    Vector3 centre = object().position();
    Vector3 scale = object().lossyScale();
    // A mirrored object has a negative scale; the absolute value keeps the width positive, so 100
    // at scale -2 gives 200.
    float w = std::fabs(_size.x * scale.x);
    float h = std::fabs(_size.y * scale.y);
    return {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
}

Color Graphic::DrawColor(const DrawContext& context) const {
    return {_color.r * _stateTint.r, _color.g * _stateTint.g, _color.b * _stateTint.b,
            _color.a * _stateTint.a * context.alpha};
}

}  // namespace Brindlewood::Engine

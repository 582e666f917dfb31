/*
 * Draws the picture, or a plain fill without one, in the graphic's rectangle after optional
 * fitting.
 */
#include "engine/ui/UIImage.h"

#include "engine/render/DrawContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace Brindlewood::Engine {

void UIImage::DrawGraphic(const DrawContext& context) {
    Color color = DrawColor(context);
    if (color.a <= 0.0f) {
        return;
    }
    Rect r = canvasRect();
    if (_image != nullptr && _preserveAspect && !_image->empty() && r.height > 0.0f) {
        float aspect = static_cast<float>(_image->width()) / static_cast<float>(_image->height());
        float w = r.width;
        float h = r.height;
        // The side that is too long shrinks and the rest is split evenly: a square picture in 200
        // × 100 becomes 100 × 100, moved 50 right. The checks above keep zero heights out of the
        // divisions.
        if (w / h > aspect) {
            w = h * aspect;
        } else {
            h = w / aspect;
        }
        r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
    }
    Rect target = context.viewport.CanvasToTarget(r);
    if (_image != nullptr) {
        context.renderer.DrawImage(*_image, target, color);
    } else {
        context.renderer.FillRect(target, color);
    }
}

}  // namespace Brindlewood::Engine

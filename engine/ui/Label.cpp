/*
 * Draws text from images kept between frames. Each draw turns the font size and outline width into
 * target pixels, has Refresh render again if anything in its key differs, then places the images
 * in the label's rectangle. The outline is drawn first so that the text covers it.
 */
#include "engine/ui/Label.h"

#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace Brindlewood::Engine {

namespace {

// Gives -1 for left, 0 for centre and 1 for right. It serves both the lines inside the rendered
// image and the image's place in the rectangle.
int Horizontal(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft:
        case TextAlign::Left:
        case TextAlign::BottomLeft:
            return -1;
        case TextAlign::TopRight:
        case TextAlign::Right:
        case TextAlign::BottomRight:
            return 1;
        default:
            return 0;
    }
}

int Vertical(TextAlign a) {
    switch (a) {
        case TextAlign::TopLeft:
        case TextAlign::Top:
        case TextAlign::TopRight:
            return -1;
        case TextAlign::BottomLeft:
        case TextAlign::Bottom:
        case TextAlign::BottomRight:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

void Label::Refresh(int pixelSize, int outlinePixels) {
    if (_text == _renderedText && pixelSize == _renderedSize && _bold == _renderedBold &&
        _alignment == _renderedAlignment && outlinePixels == _renderedOutlinePixels) {
        return;
    }
    // The key is taken first: text that cannot be rendered (a missing font) fails once and
    // stays blank until the label changes, instead of reading the disk every frame.
    _renderedText = _text;
    _renderedSize = pixelSize;
    _renderedBold = _bold;
    _renderedAlignment = _alignment;
    _renderedOutlinePixels = outlinePixels;
    // The old images are dropped before rendering, so no picture of the earlier text stays if
    // rendering fails or the outline is off.
    _rendered = Image();
    _renderedOutline = Image();
    ++_renderCount;
    Font& font = scene().services().fonts.Default(_bold);
    const int align = Horizontal(_alignment);
    _rendered = font.Render(_text, pixelSize, align);
    if (outlinePixels > 0) {
        _renderedOutline = font.Render(_text, pixelSize, align, outlinePixels);
    }
}

void Label::DrawGraphic(const DrawContext& context) {
    Color color = DrawColor(context);
    // Returning before Refresh means that a fully faded label renders nothing until it shows
    // again.
    if (_text.empty() || color.a <= 0.0f) {
        return;
    }
    const float scale = context.viewport.scale;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize() * scale)));
    // 0 stands for no outline, so one that is on gets at least 1 pixel, even at width 0.
    const int outlinePixels =
        _outline ? std::max(1, static_cast<int>(std::lround(_outlineWidth * scale))) : 0;
    Refresh(pixelSize, outlinePixels);
    if (_rendered.empty()) {
        return;
    }

    // The rendered text is at target resolution: its size in canvas pixels is size / scale,
    // zoomed by the object's world scale.
    Vector3 zoom = object().lossyScale();
    // Example: an image 120 wide at viewport scale 0.5 covers 240 canvas pixels, and 480 at zoom
    // 2.
    const float w = static_cast<float>(_rendered.width()) / scale * std::fabs(zoom.x);
    const float h = static_cast<float>(_rendered.height()) / scale * std::fabs(zoom.y);
    Rect box = canvasRect();
    const int hx = Horizontal(_alignment);
    const int vy = Vertical(_alignment);
    // Text wider than the box is not clipped here: centred text of 140 in a box of 100 starts 20
    // left of it.
    float x = hx < 0 ? box.x : (hx > 0 ? box.x + box.width - w : box.x + (box.width - w) * 0.5f);
    float y = vy < 0 ? box.y : (vy > 0 ? box.y + box.height - h : box.y + (box.height - h) * 0.5f);

    if (!_renderedOutline.empty()) {
        // The outline image starts further up and left by the outline's width: 2 target pixels at
        // scale 0.5 are 4 canvas pixels, times the zoom.
        const float pad = static_cast<float>(outlinePixels) / scale;
        Rect around{x - pad * std::fabs(zoom.x), y - pad * std::fabs(zoom.y),
                    static_cast<float>(_renderedOutline.width()) / scale * std::fabs(zoom.x),
                    static_cast<float>(_renderedOutline.height()) / scale * std::fabs(zoom.y)};
        // The outline takes the text's final alpha as a factor, so both fade together.
        Color oc = _outlineColor;
        context.renderer.DrawImage(_renderedOutline, context.viewport.CanvasToTarget(around),
                                   oc.WithAlpha(oc.a * color.a));
    }
    context.renderer.DrawImage(_rendered, context.viewport.CanvasToTarget(Rect{x, y, w, h}), color);
}

}  // namespace Brindlewood::Engine

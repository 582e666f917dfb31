#pragma once

#include <string>

#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/ui/Graphic.h"

namespace Brindlewood::Engine {

// Where a label's text sits in its rectangle.
enum class TextAlign {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
};

// Text in an interface canvas: any UTF-8 text ('\n' breaks lines) at fontSize canvas pixels,
// aligned in the graphic's rectangle, in the graphic's colour, optionally with an outline.
//
// The text is rendered once (white, at the resolution it is shown at) and kept; it is
// rendered again only when the text, the size, the font or the outline changes, or the
// window's scale does. Colour and alpha are applied when it is drawn, so fades and colour
// changes cost nothing. The object's scale zooms the rendered text.
class Label : public Graphic {
public:
    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    float fontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size > 1.0f ? size : 1.0f; }
    bool bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    TextAlign alignment() const { return _alignment; }
    void SetAlignment(TextAlign alignment) { _alignment = alignment; }

    bool outline() const { return _outline; }
    void SetOutline(bool on) { _outline = on; }
    Color outlineColor() const { return _outlineColor; }
    void SetOutlineColor(Color color) { _outlineColor = color; }
    float outlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { _outlineWidth = width > 0.0f ? width : 0.0f; }

    // How many times the text was rendered (the cache at work).
    int renderCount() const { return _renderCount; }

    void DrawGraphic(const DrawContext& context) override;

private:
    void Refresh(int pixelSize, int outlinePixels);

    std::string _text;
    float _fontSize = 48.0f;
    bool _bold = false;
    TextAlign _alignment = TextAlign::Center;
    bool _outline = false;
    Color _outlineColor = Color::Black();
    float _outlineWidth = 4.0f;

    // The cache.
    Image _rendered;
    Image _renderedOutline;
    std::string _renderedText;
    int _renderedSize = 0;
    int _renderedOutlinePixels = 0;
    bool _renderedBold = false;
    TextAlign _renderedAlignment = TextAlign::Center;
    int _renderCount = 0;
};

}  // namespace Brindlewood::Engine

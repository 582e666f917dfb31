#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

struct _TTF_Font;

namespace Brindlewood::Engine {

class Resources;

// A TrueType font loaded once from the resources, rendered at any pixel size. Text comes out
// white with anti-aliased alpha; it is coloured by the tint it is drawn with.
//
// Rendered text is a generated picture (see Image) that holds its pixels from the start and
// can render them again: a renderer may let go of them once uploaded. The picture keeps what
// it needs of the font alive, so it may outlive the font.
class Font {
public:
    // The shipped fonts: "fonts/DejaVuSans.ttf" and "fonts/DejaVuSans-Bold.ttf".
    static constexpr const char* kRegular = "fonts/DejaVuSans.ttf";
    static constexpr const char* kBold = "fonts/DejaVuSans-Bold.ttf";

    Font(const Resources& resources, std::string_view resourcePath);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    const std::string& path() const;

    // UTF-8 text at `pixelSize` (the height of a line, roughly); '\n' starts a new line,
    // lines are aligned by `alignment` (-1 left, 0 centre, 1 right). With outline > 0 the
    // glyphs' outline of that many pixels is drawn instead (for an outline behind the text).
    // Empty text gives an empty picture.
    Image Render(std::string_view text, int pixelSize, int alignment = 0, int outline = 0);
    // Width and height in pixels the text would take.
    Vector2 Measure(std::string_view text, int pixelSize);
    // Distance between two lines in pixels.
    int lineHeight(int pixelSize);

private:
    // The file and its opened sizes, shared with the text rendered from them.
    struct Face;
    static std::vector<uint8_t> RenderPixels(Face& face, const std::string& text, int pixelSize,
                                             int alignment, int outline, int& width, int& height);

    std::shared_ptr<Face> _face;
};

// The fonts of one game, each loaded from its resources on first use and kept.
class FontLibrary {
public:
    explicit FontLibrary(const Resources& resources) : _resources(resources) {}
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font at a resource path. Throws ResourceError for a missing file, ImageError for one
    // that is not a font.
    Font& Get(std::string_view resourcePath);
    Font& Default(bool bold = false) { return Get(bold ? Font::kBold : Font::kRegular); }

private:
    const Resources& _resources;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> _fonts;
};

}  // namespace Brindlewood::Engine

#pragma once

#include <cstdint>
#include <map>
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
class Font {
public:
    // The shipped fonts: "fonts/DejaVuSans.ttf" and "fonts/DejaVuSans-Bold.ttf".
    static constexpr const char* kRegular = "fonts/DejaVuSans.ttf";
    static constexpr const char* kBold = "fonts/DejaVuSans-Bold.ttf";

    // The font at a resource path, loaded on first use through Resources::Shared() and kept.
    // Throws ResourceError for a missing file, ImageError for one that is not a font.
    static Font& Get(std::string_view resourcePath);
    static Font& Default(bool bold = false) { return Get(bold ? kBold : kRegular); }

    Font(const Resources& resources, std::string_view resourcePath);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    const std::string& path() const { return _path; }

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
    _TTF_Font* AtSize(int pixelSize, int outline);

    std::string _path;
    std::vector<uint8_t> _bytes;
    std::map<std::pair<int, int>, _TTF_Font*> _sizes;
};

}  // namespace Brindlewood::Engine

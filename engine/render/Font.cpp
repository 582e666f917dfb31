/*
 * Loads fonts through SDL_ttf and turns text into white pictures whose alpha holds the glyph
 * shapes. FontLibrary keeps one Font per path, and each Font shares a Face that owns the file's
 * bytes and the handles opened from them. RenderPixels needs only a Face, so a rendered Image can
 * carry a function that holds the Face and makes its pixels again. The number of living Faces
 * decides when SDL_ttf starts and quits.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <memory>

#include "engine/resources/Resources.h"

namespace Brindlewood::Engine {

namespace {

// TTF_Init for as long as any font lives.
class TtfLibrary {
public:
    static void Acquire() {
        // The count goes up before TTF_Init runs, so a failure has to take it back; the next
        // Acquire then tries again. It is a plain int, so Faces must not be made or destroyed on
        // several threads at once.
        if (Count()++ == 0 && TTF_Init() != 0) {
            --Count();
            throw ImageError(std::string("Cannot start the font library: ") + TTF_GetError());
        }
    }
    static void Release() {
        if (--Count() == 0) {
            TTF_Quit();
        }
    }

private:
    static int& Count() {
        static int count = 0;
        return count;
    }
};

}  // namespace

Font& FontLibrary::Get(std::string_view resourcePath) {
    auto it = _fonts.find(resourcePath);
    if (it == _fonts.end()) {
        // If loading throws, nothing has been stored yet and a later call tries again. The map
        // holds pointers, so returned references stay valid as more fonts are added.
        auto font = std::make_unique<Font>(_resources, resourcePath);
        it = _fonts.emplace(std::string(resourcePath), std::move(font)).first;
    }
    return *it->second;
}

// The open handles read from bytes for as long as they live, so bytes must not be changed or freed
// before they are closed.
struct Font::Face {
    Face(std::string path_, std::vector<uint8_t> bytes_)
        : path(std::move(path_)), bytes(std::move(bytes_)) {
        TtfLibrary::Acquire();
    }
    ~Face() {
        // Handles must be closed before Release, which may shut the library down. The members
        // outlive this body, so bytes is still there.
        for (auto& [key, font] : sizes) {
            TTF_CloseFont(font);
        }
        TtfLibrary::Release();
    }
    // A copy would close the same handles a second time.
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    _TTF_Font* AtSize(int pixelSize, int outline) {
        // Clamping comes before the key is built, so sizes 0 and 1 share one handle. Each handle
        // stays open until the Face is destroyed.
        pixelSize = std::clamp(pixelSize, 1, 2000);
        outline = std::clamp(outline, 0, 200);
        auto key = std::make_pair(pixelSize, outline);
        auto it = sizes.find(key);
        if (it != sizes.end()) {
            return it->second;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 hands the stream over to SDL_ttf, which closes it along with the font.
        TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        if (font == nullptr) {
            throw ImageError("Font \"" + path + "\" could not be opened: " + TTF_GetError());
        }
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        // The outline is a setting of the handle itself, which is why it is part of the key.
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
        }
        sizes.emplace(key, font);
        return font;
    }

    std::string path;
    std::vector<uint8_t> bytes;
    std::map<std::pair<int, int>, _TTF_Font*> sizes;
};

Font::Font(const Resources& resources, std::string_view resourcePath)
    : _face(std::make_shared<Face>(std::string(resourcePath), resources.LoadBytes(resourcePath))) {
    // Open once to find out now whether the file is a font at all.
    _face->AtSize(16, 0);
}

Font::~Font() = default;

const std::string& Font::path() const {
    return _face->path;
}

std::vector<uint8_t> Font::RenderPixels(Face& face, const std::string& text, int pixelSize,
                                        int alignment, int outline, int& width, int& height) {
    TTF_Font* font = face.AtSize(pixelSize, outline);
    // Alignment is also stored in the handle but is not in the key, so it must be set before each
    // render.
    TTF_SetFontWrappedAlign(font, alignment < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignment > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER);
    // A wrap length of 0 breaks lines only at newline characters.
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (rendered == nullptr) {
        throw ImageError("Font \"" + face.path + "\" could not render \"" + text +
                         "\": " + TTF_GetError());
    }
    // RGBA32 fixes the byte order in memory on every platform, so alpha is always the fourth byte.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        throw ImageError(std::string("Text could not be converted: ") + SDL_GetError());
    }
    width = rgba->w;
    height = rgba->h;
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad its rows, so the source steps by pitch while the output is packed at width *
        // 4.
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        uint8_t* out = pixels.data() + static_cast<size_t>(y) * rgba->w * 4;
        for (int x = 0; x < rgba->w; ++x) {
            // Keep the colour white everywhere: tinting must not darken the soft edges.
            out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = 255;
            out[x * 4 + 3] = row[x * 4 + 3];
        }
    }
    SDL_FreeSurface(rgba);
    return pixels;
}

Image Font::Render(std::string_view text, int pixelSize, int alignment, int outline) {
    if (text.empty()) {
        return Image();
    }
    std::string copy(text);
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels =
        RenderPixels(*_face, copy, pixelSize, alignment, outline, width, height);
    // Captures the text by value and a share of the Face, so it works after the caller's string
    // and the Font are gone. The size is discarded, as the same inputs give the size already
    // stored.
    Image::Maker again = [face = _face, copy, pixelSize, alignment, outline] {
        int w = 0;
        int h = 0;
        return RenderPixels(*face, copy, pixelSize, alignment, outline, w, h);
    };
    return Image(width, height, std::move(pixels), std::move(again), copy);
}

Vector2 Font::Measure(std::string_view text, int pixelSize) {
    if (text.empty()) {
        return {};
    }
    TTF_Font* font = _face->AtSize(pixelSize, 0);
    int widest = 0;
    int lines = 0;
    size_t start = 0;
    // The comparison includes the end of the text so that a trailing newline counts as an empty
    // last line: "a\n" measures as two lines.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line(
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start));
        int w = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, nullptr);
        widest = std::max(widest, w);
        ++lines;
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // Line skips cover the distance between lines and the last line adds its full height: with a
    // skip of 20 and a height of 19, three lines give 59.
    return {static_cast<float>(widest),
            static_cast<float>(TTF_FontLineSkip(font) * (lines - 1) + TTF_FontHeight(font))};
}

int Font::lineHeight(int pixelSize) {
    return TTF_FontLineSkip(_face->AtSize(pixelSize, 0));
}

}  // namespace Brindlewood::Engine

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
        auto font = std::make_unique<Font>(_resources, resourcePath);
        it = _fonts.emplace(std::string(resourcePath), std::move(font)).first;
    }
    return *it->second;
}

Font::Font(const Resources& resources, std::string_view resourcePath)
    : _path(resourcePath), _bytes(resources.LoadBytes(resourcePath)) {
    TtfLibrary::Acquire();
    // Open once to find out now whether the file is a font at all.
    try {
        AtSize(16, 0);
    } catch (...) {
        TtfLibrary::Release();
        throw;
    }
}

Font::~Font() {
    for (auto& [key, font] : _sizes) {
        TTF_CloseFont(font);
    }
    TtfLibrary::Release();
}

_TTF_Font* Font::AtSize(int pixelSize, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 2000);
    outline = std::clamp(outline, 0, 200);
    auto key = std::make_pair(pixelSize, outline);
    auto it = _sizes.find(key);
    if (it != _sizes.end()) {
        return it->second;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(_bytes.data(), static_cast<int>(_bytes.size()));
    TTF_Font* font = rw != nullptr ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (font == nullptr) {
        throw ImageError("Font \"" + _path + "\" could not be opened: " + TTF_GetError());
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    _sizes.emplace(key, font);
    return font;
}

Image Font::Render(std::string_view text, int pixelSize, int alignment, int outline) {
    if (text.empty()) {
        return Image();
    }
    TTF_Font* font = AtSize(pixelSize, outline);
    TTF_SetFontWrappedAlign(font, alignment < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignment > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                  : TTF_WRAPPED_ALIGN_CENTER);
    std::string copy(text);
    SDL_Surface* rendered =
        TTF_RenderUTF8_Blended_Wrapped(font, copy.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (rendered == nullptr) {
        throw ImageError("Font \"" + _path + "\" could not render \"" + copy +
                         "\": " + TTF_GetError());
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        throw ImageError(std::string("Text could not be converted: ") + SDL_GetError());
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        uint8_t* out = pixels.data() + static_cast<size_t>(y) * rgba->w * 4;
        for (int x = 0; x < rgba->w; ++x) {
            // Keep the colour white everywhere: tinting must not darken the soft edges.
            out[x * 4 + 0] = out[x * 4 + 1] = out[x * 4 + 2] = 255;
            out[x * 4 + 3] = row[x * 4 + 3];
        }
    }
    Image image(rgba->w, rgba->h, std::move(pixels), copy);
    SDL_FreeSurface(rgba);
    return image;
}

Vector2 Font::Measure(std::string_view text, int pixelSize) {
    if (text.empty()) {
        return {};
    }
    TTF_Font* font = AtSize(pixelSize, 0);
    int widest = 0;
    int lines = 0;
    size_t start = 0;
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
    return {static_cast<float>(widest),
            static_cast<float>(TTF_FontLineSkip(font) * (lines - 1) + TTF_FontHeight(font))};
}

int Font::lineHeight(int pixelSize) {
    return TTF_FontLineSkip(AtSize(pixelSize, 0));
}

}  // namespace Brindlewood::Engine

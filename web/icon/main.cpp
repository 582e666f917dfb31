// tessellon-icon SIZE OUT.png: the game's icon, SIZE pixels square: its grid of rounded tiles
// in the grid's own colours, the centre tile filled, on the grid's background. The background
// reaches every edge, so a phone may cut the icon to its own shape (a circle, a squircle)
// without losing a tile: the tiles keep within the middle four fifths.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "game/scene/GridTemplates.h"

namespace {

using namespace Brindlewood;
using Tessellon::GridLook;

// The tutorial's tile as it fills: the teal of the tiles' fill colours.
constexpr Engine::Color kFill{0.20f, 0.80f, 0.75f, 1.0f};

void DrawIcon(int size, const char* out) {
    auto renderer = Engine::Renderer::CreateOffscreen(size, size);
    renderer->BeginFrame(GridLook::kBackground);
    Engine::Shapes shapes;
    const float side = static_cast<float>(size);
    const float grid = side * 0.62f;  // within the middle four fifths with room to spare
    const float gap = grid * 0.05f;
    const float tile = (grid - 2.0f * gap) / 3.0f;
    const float origin = (side - grid) / 2.0f;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Engine::Rect cell{origin + static_cast<float>(column) * (tile + gap),
                                    origin + static_cast<float>(row) * (tile + gap), tile, tile};
            const bool centre = row == 1 && column == 1;
            renderer->DrawImage(shapes.RoundedSquare(), cell, centre ? kFill : GridLook::kTileBody);
            renderer->DrawImage(shapes.RoundedSquareOutline(), cell, GridLook::kOutline);
        }
    }
    renderer->EndFrame();
    renderer->SavePng(out);
}

}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    const std::string_view text = argc == 3 ? argv[1] : "";
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), size);
    if (argc != 3 || parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() ||
        size < 16 || size > 4096) {
        std::fprintf(stderr, "usage: tessellon-icon SIZE OUT.png (SIZE 16 to 4096 pixels)\n");
        return 2;
    }
    try {
        DrawIcon(size, argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tessellon-icon: %s\n", e.what());
        return 1;
    }
    return 0;
}

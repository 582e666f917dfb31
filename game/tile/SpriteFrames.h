#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"

namespace Brindlewood::Tessellon {

// A row of sprites used as frames or steps: one of them is drawn at a time.
struct SpriteFrames {
    // Only entry `index` is drawn; an index outside the row hides them all.
    static void ShowOnly(const std::vector<Engine::SpriteRenderer*>& frames, int index) {
        for (size_t i = 0; i < frames.size(); ++i) {
            frames[i]->SetEnabled(static_cast<int>(i) == index);
        }
    }
    static void Tint(const std::vector<Engine::SpriteRenderer*>& frames, Engine::Color color) {
        for (Engine::SpriteRenderer* frame : frames) {
            frame->SetColor(color);
        }
    }
    static bool AllSet(const std::vector<Engine::SpriteRenderer*>& frames) {
        return std::none_of(frames.begin(), frames.end(),
                            [](const Engine::SpriteRenderer* f) { return f == nullptr; });
    }
};

}  // namespace Brindlewood::Tessellon

#pragma once

#include "engine/core/Math.h"

namespace Brindlewood::Engine {

// The portrait logical canvas, 1080 × 1920 canvas pixels, fitted into a target (a window or
// an off-screen picture) of any size: scaled as large as it fits and centred, with bars on
// the two sides that are left over. Canvas and target pixels both have their origin at the
// top left and y pointing down.
struct CanvasViewport {
    static constexpr float kWidth = 1080.0f;
    static constexpr float kHeight = 1920.0f;

    float scale = 1.0f;    // target pixels per canvas pixel
    float offsetX = 0.0f;  // target pixel of the canvas's left edge
    float offsetY = 0.0f;  // target pixel of the canvas's top edge

    static constexpr CanvasViewport Fit(float targetWidth, float targetHeight) {
        CanvasViewport v;
        if (targetWidth <= 0.0f || targetHeight <= 0.0f) {
            return v;
        }
        float sx = targetWidth / kWidth;
        float sy = targetHeight / kHeight;
        v.scale = sx < sy ? sx : sy;
        v.offsetX = (targetWidth - kWidth * v.scale) * 0.5f;
        v.offsetY = (targetHeight - kHeight * v.scale) * 0.5f;
        return v;
    }

    constexpr Vector2 CanvasToTarget(Vector2 canvas) const {
        return {offsetX + canvas.x * scale, offsetY + canvas.y * scale};
    }
    constexpr Vector2 TargetToCanvas(Vector2 target) const {
        return {(target.x - offsetX) / scale, (target.y - offsetY) / scale};
    }
    constexpr Rect CanvasToTarget(Rect canvas) const {
        return {offsetX + canvas.x * scale, offsetY + canvas.y * scale, canvas.width * scale,
                canvas.height * scale};
    }
    // The part of the target the canvas covers.
    constexpr Rect targetRect() const {
        return {offsetX, offsetY, kWidth * scale, kHeight * scale};
    }
};

}  // namespace Brindlewood::Engine

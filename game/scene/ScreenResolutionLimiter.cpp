/*
 * Compares the screen's density with the threshold once, at start, and requests a smaller size
 * only above it.
 */
#include "game/scene/ScreenResolutionLimiter.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/scene/Scene.h"

namespace Brindlewood::Tessellon {

void ScreenResolutionLimiter::Start() {
    Engine::Screen& screen = scene().services().screen;
    if (!(screen.dpi() > _dpiThreshold)) {
        return;
    }
    Engine::Log::Info("Overriding native resolution...");
    // The cast drops the fraction: a width of 1125 gives 843.75, so 843.
    const int width = static_cast<int>(static_cast<double>(screen.renderWidth()) * 0.75);
    const int height = static_cast<int>(static_cast<double>(screen.renderHeight()) * 0.75);
    screen.SetResolution(width, height, true);
}

}  // namespace Brindlewood::Tessellon

/*
 * Stores the sizes a PlainScreen reports; both setters raise zero or negative sizes to 1.
 */
#include "engine/core/Screen.h"

namespace Brindlewood::Engine {

void PlainScreen::SetResolution(int width, int height, bool fullScreen) {
    _renderWidth = width > 0 ? width : 1;
    _renderHeight = height > 0 ? height : 1;
    _fullScreen = fullScreen;
}

void PlainScreen::SetWindowSize(int width, int height) {
    _width = width > 0 ? width : 1;
    _height = height > 0 ? height : 1;
    // Replaces any resolution set earlier, but leaves the full-screen flag alone.
    _renderWidth = _width;
    _renderHeight = _height;
}

}  // namespace Brindlewood::Engine

#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Brindlewood::Engine {

class Camera;
class Drawable;
class InterfaceLayer;
class Renderer;
class Scene;

// Draws a frame of a scene into a renderer (a window or an off-screen picture):
//
//   1. the whole target is cleared to the bar colour (the letterbox around the canvas), and
//      the canvas is filled with the first camera's background colour (a canvas that covers
//      the whole target is cleared to that colour at once);
//   2. the cameras, lower depth first: each draws the drawables of the layers it sees that lie
//   outside every
//      interface layer, by sorting order, then farther first (larger z), then creation order;
//   3. the interface layers over the world, lower sorting order first.
//
// Nothing is drawn outside the canvas. A drawable that fails is logged (the same error once
// in a row) and the frame goes on. Keeps its buffers between frames: a steady frame allocates
// nothing here.
class SceneRenderer {
public:
    Color barColor = Color::Black();

    void Draw(Scene& scene, Renderer& renderer);

private:
    struct Entry {
        Drawable* drawable;
        int order;
        float z;
        unsigned long long serial;
    };

    template <class F>
    void Guarded(const char* what, F&& draw);

    std::vector<Camera*> _cameras;
    std::vector<Entry> _entries;
    std::vector<InterfaceLayer*> _layers;
    std::string _lastError;
};

}  // namespace Brindlewood::Engine

#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace Brindlewood::Engine {

class Button;
class Canvas;
class Graphic;
class Scene;

// Turns the frame's touches and primary mouse button into button clicks. A touch that goes
// down on a button presses it; lifting it over the same button fires the click once (when the
// button is interactable then); lifting it elsewhere, a cancelled touch or a button that goes
// away in between fires nothing.
//
// What a point hits: canvases from the highest sorting order down, in each the graphics from
// the last drawn to the first; the first graphic that is a touch target, active and enabled,
// contains the point and is not inside a group that lets touches through takes it. The first
// button on that graphic's object or above it gets the touch; a graphic without a button
// swallows it, so nothing under it is pressed.
class InterfaceInput {
public:
    // Window pixels are mapped to the canvas as the letterboxing of a window of `windowSize`
    // pixels does.
    void Process(Scene& scene, const Input& input, Vector2 windowSize);
    // Forgets every press (nothing fires).
    void Reset();

    // The graphic that takes a touch at a point in canvas pixels, or nullptr.
    static Graphic* GraphicAt(Scene& scene, Vector2 canvasPoint);
    // The button that takes a touch at a point in canvas pixels, or nullptr.
    static Button* ButtonAt(Scene& scene, Vector2 canvasPoint);

private:
    struct Press {
        bool active = false;
        bool mouse = false;
        int64_t fingerId = 0;
        Button* button = nullptr;
        uint64_t objectSerial = 0;
    };

    void Down(Scene& scene, bool mouse, int64_t fingerId, Vector2 canvasPoint);
    void Up(Scene& scene, bool mouse, int64_t fingerId, Vector2 canvasPoint, bool canceled);
    Press* Find(bool mouse, int64_t fingerId);
    static bool StillThere(Scene& scene, const Press& press);

    std::array<Press, Input::kMaxTouches + 1> _presses{};
};

}  // namespace Brindlewood::Engine

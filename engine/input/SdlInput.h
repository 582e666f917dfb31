#pragma once

// The bridge from SDL's events to the engine's Input. Only the platform layer includes this
// header; the game reads Input and never sees SDL.

#include <SDL.h>

#include <optional>

#include "engine/input/Input.h"

namespace Brindlewood::Engine::SdlInput {

// Tells the input whether a touch screen is present (touch devices other than SDL's mouse
// stand-in). Call after SDL's video subsystem is up, and again when devices may have changed.
void DetectDevices(Input& input);

// Applies one SDL event to the input. Positions become window pixels: touch coordinates
// (normalised to the window) are scaled by the window's pixel size; mouse coordinates are
// scaled from the window's own size to its pixel size when SDL knows the window. Mouse events
// SDL makes up from touches and touches it makes up from the mouse are ignored, as are key
// repeats. Returns whether the event was an input event (touch, mouse button or motion, key);
// anything else (quit, window events) is left to the caller.
bool FeedEvent(Input& input, const SDL_Event& event, int windowPixelWidth, int windowPixelHeight);

// The engine's key for an SDL key code; nothing for keys the engine does not name.
std::optional<Key> KeyFromSdl(SDL_Keycode code);
// The engine's button number for an SDL mouse button (SDL_BUTTON_LEFT is 0, SDL_BUTTON_RIGHT 1,
// SDL_BUTTON_MIDDLE 2, the side buttons 3 and 4); -1 for others.
int MouseButtonFromSdl(Uint8 button);

}  // namespace Brindlewood::Engine::SdlInput

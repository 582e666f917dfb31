/*
 * Translates SDL events into calls on Input. FeedEvent sorts an event by type, filters out
 * duplicates and repeats, converts its position to window pixels and its key or button code to the
 * engine's own, then makes the matching call. DetectDevices is separate and sets only the touch
 * support flag, which a real finger press also turns on.
 */
#include "engine/input/SdlInput.h"

namespace Brindlewood::Engine::SdlInput {

namespace {

// Window points to pixels: 1 unless the window is high-density and SDL knows it.
Vector2 PointScale(Uint32 windowId, int pixelWidth, int pixelHeight) {
    // Without a window to measure, the scale falls back to 1 and coordinates pass through
    // unchanged.
    SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!window) {
        return {1.0f, 1.0f};
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // Guards the divisions below against a zero size.
    if (width <= 0 || height <= 0) {
        return {1.0f, 1.0f};
    }
    // A window 800 wide with 1600 pixels across gives a scale of 2, so a mouse x of 100 becomes
    // 200.
    return {static_cast<float>(pixelWidth) / static_cast<float>(width),
            static_cast<float>(pixelHeight) / static_cast<float>(height)};
}

// SDL gives mouse coordinates as whole window units, so they need the ratio of pixels to window
// size, not the pixel size itself.
Vector2 MousePixels(Uint32 windowId, Sint32 x, Sint32 y, int pixelWidth, int pixelHeight) {
    Vector2 scale = PointScale(windowId, pixelWidth, pixelHeight);
    return {static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y};
}

// Finger coordinates are fractions of the window, so 0.5 in a window 1600 pixels wide is 800. No
// window lookup is needed.
Vector2 TouchPixels(const SDL_TouchFingerEvent& finger, int pixelWidth, int pixelHeight) {
    return {finger.x * static_cast<float>(pixelWidth), finger.y * static_cast<float>(pixelHeight)};
}

}  // namespace

// Writes the flag either way, so a call that finds no touch screen also clears support that a
// finger press had set.
void DetectDevices(Input& input) {
    bool touchScreen = false;
    int count = SDL_GetNumTouchDevices();
    for (int i = 0; i < count; ++i) {
        if (SDL_GetTouchDevice(i) != SDL_MOUSE_TOUCHID) {
            touchScreen = true;
        }
    }
    input.SetTouchSupported(touchScreen);
}

bool FeedEvent(Input& input, const SDL_Event& event, int windowPixelWidth, int windowPixelHeight) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& finger = event.tfinger;
            // A touch made from the mouse would show one click both as a touch and as a button. It
            // still returns true, as it is an input event even though nothing is applied.
            if (finger.touchId == SDL_MOUSE_TOUCHID) {
                return true;
            }
            Vector2 position = TouchPixels(finger, windowPixelWidth, windowPixelHeight);
            if (event.type == SDL_FINGERDOWN) {
                // A finger proves there is a touch screen, also one plugged in after start.
                input.SetTouchSupported(true);
                input.TouchBegan(finger.fingerId, position);
            } else if (event.type == SDL_FINGERMOTION) {
                input.TouchMoved(finger.fingerId, position);
            } else {
                input.TouchEnded(finger.fingerId, position);
            }
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& mouse = event.button;
            // The finger events already report this tap, so applying its mouse copy would count it
            // twice.
            if (mouse.which == SDL_TOUCH_MOUSEID) {
                return true;
            }
            Vector2 position =
                MousePixels(mouse.windowID, mouse.x, mouse.y, windowPixelWidth, windowPixelHeight);
            int button = MouseButtonFromSdl(mouse.button);
            // A button without an engine number still tells where the pointer is, so only the
            // position is used.
            if (button < 0) {
                input.MouseMoved(position);
            } else if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.MouseButtonPressed(button, position);
            } else {
                input.MouseButtonReleased(button, position);
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& motion = event.motion;
            if (motion.which != SDL_TOUCH_MOUSEID) {
                input.MouseMoved(MousePixels(motion.windowID, motion.x, motion.y, windowPixelWidth,
                                             windowPixelHeight));
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Repeats must not reach the input: after ReleaseAll, a repeat of a key still
            // physically down would press it again.
            if (event.key.repeat != 0) {
                return true;
            }
            // Keys without an engine equivalent change nothing but are still reported as input
            // events.
            if (std::optional<Key> key = KeyFromSdl(event.key.keysym.sym)) {
                if (event.type == SDL_KEYDOWN) {
                    input.KeyPressed(*key);
                } else {
                    input.KeyReleased(*key);
                }
            }
            return true;
        }
        default:
            return false;
    }
}

// The three ranges rely on SDL's codes and the Key enum both running in sequence. SDLK_c minus
// SDLK_a is 2, which gives Key::C; reordering letters, digits or function keys in the enum would
// break this.
std::optional<Key> KeyFromSdl(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    }
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
        // Both Enter keys share one state, so letting go of either releases Enter even while the
        // other is down.
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_COMMA:
            return Key::Comma;
        case SDLK_PERIOD:
            return Key::Period;
        case SDLK_SLASH:
            return Key::Slash;
        // The keypad digits end here too, as their codes lie outside the digit range above.
        default:
            return std::nullopt;
    }
}

// A switch is needed because the orders differ: SDL numbers the middle button before the right
// one, the engine the right before the middle.
int MouseButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            // FeedEvent takes this as a sign to update only the mouse position.
            return -1;
    }
}

}  // namespace Brindlewood::Engine::SdlInput

#pragma once

#include <optional>
#include <string_view>

namespace Brindlewood::Engine {

// Keyboard keys by the character or name on the key (the layout's meaning, not the position).
// clang-format off
enum class Key {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Space, Enter, Escape, Tab, Backspace, Delete,
    Left, Right, Up, Down,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Minus, Equals, Comma, Period, Slash,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The enum's name of a key ("A", "Digit7", "Space", "Left", "F5").
std::string_view KeyName(Key key);
// The key of a name as KeyName writes it, any letter case; a single letter or digit also works.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace Brindlewood::Engine

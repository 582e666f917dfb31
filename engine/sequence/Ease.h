#pragma once

namespace Brindlewood::Engine {

// Easing curves for tweens: t from 0 to 1 in, eased progress out.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    OutBack,
};

// The ease of every tween that chooses none: OutQuad, a quick start that settles gently,
// which suits fades and zooms of interface elements.
constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace Brindlewood::Engine

#pragma once

#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace Brindlewood::Engine {

// A number that is either constant or drawn anew, uniformly between two values, for every
// particle.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    bool random = false;

    static constexpr MinMaxFloat Constant(float value) { return {value, value, false}; }
    static constexpr MinMaxFloat Between(float a, float b) { return {a, b, true}; }

    float Pick(Random& random) const {
        return this->random ? Lerp(min, max, random.Value01()) : min;
    }
};

// A colour that is either constant or, for every particle, a random point on the way between
// two colours (alpha included).
struct MinMaxColor {
    Color min = Color::White();
    Color max = Color::White();
    bool random = false;

    static constexpr MinMaxColor Constant(Color color) { return {color, color, false}; }
    static constexpr MinMaxColor Between(Color a, Color b) { return {a, b, true}; }

    Color Pick(Random& random) const {
        return this->random ? Lerp(min, max, random.Value01()) : min;
    }
};

}  // namespace Brindlewood::Engine

/*
 * Draws from the one shared engine, so for a given seed the order of calls decides the results.
 */
#include "engine/core/Random.h"

namespace Brindlewood::Engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // This distribution includes both bounds, hence the minus one: Range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> distribution(minInclusive, maxExclusive - 1);
    return distribution(_engine);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    std::uniform_real_distribution<float> distribution(minInclusive, maxInclusive);
    float v = distribution(_engine);
    return v > maxInclusive ? maxInclusive : v;
}

}  // namespace Brindlewood::Engine

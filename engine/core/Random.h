#pragma once

#include <cstdint>
#include <random>

namespace Brindlewood::Engine {

// Uniform random numbers from one seedable generator. Each game draws from its own (one of its
// services); tests and tools seed it for repeatable runs.
class Random {
public:
    explicit Random(uint64_t seed = 0x7e55e11011ULL) : _engine(seed) {}

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value01() { return Range(0.0f, 1.0f); }

    void Seed(uint64_t seed) { _engine.seed(seed); }

private:
    std::mt19937_64 _engine;
};

}  // namespace Brindlewood::Engine

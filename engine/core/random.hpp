#pragma once
// The random source of the game. Seedable, so tests and automation runs
// repeat exactly.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
    void seed(uint32_t s) { gen_.seed(s); }
    // An int in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float value() { return range(0.0f, 1.0f); }
    std::mt19937& generator() { return gen_; }

private:
    std::mt19937 gen_;
};

}  // namespace eng

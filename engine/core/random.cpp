/*
 * Draws ints and floats from the one seeded generator, so results depend on the order of calls.
 */
#include "engine/core/random.hpp"

namespace eng {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

float Random::range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    // Inclusive upper end: draw on [0, 1] in 2^24 steps.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    // Floats hold every integer up to 2^24 exactly, so t reaches both 0 and 1.
    const float t = static_cast<float>(d(gen_)) / static_cast<float>(1u << 24);
    return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace eng

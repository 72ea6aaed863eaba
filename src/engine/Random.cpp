/*
 * Turns the generator's 32-bit outputs into bounded integers and floats. The integer range may
 * consume several outputs, the float draws exactly one each.
 */
#include "engine/Random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Widened first, since INT_MAX - INT_MIN overflows an int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // For a span of 10 the limit is 4294967290, so the top 6 outputs are redrawn.
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(r % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double t = Next() / 4294967295.0;
    const float r = static_cast<float>(minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * t);
    // Rounding to float can step past a bound; reversed bounds skip the clamp.
    if (minInclusive <= maxInclusive)
        return r < minInclusive ? minInclusive : (r > maxInclusive ? maxInclusive : r);
    return r;
}

float Random::Value() {
    return static_cast<float>(Next() / 4294967295.0);
}

}  // namespace engine
